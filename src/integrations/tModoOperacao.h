#pragma once

// Whether a production line reports to the platform API or only records.
enum tModoOperacao { tonline, toffline };
