#pragma once

// How a dataset column is written into a JSON body of the traceability service.
enum class TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };
