#pragma once

#include <QString>

#include <optional>

// The printer file of one register-layout label: in the user's own
// folder for them (the temporary folder's "ZEPRA-" + user, made 0700 and
// never a link), named "etiqueta_" + the box number, or, while a file of
// that name exists, with the current time "DDMMYY_HH_NN_SS" added; none
// after eleven names that all exist.
class ArquivoImpressao
{
public:
    static std::optional<QString> novoNome(const QString &numeroCaixa);
    static QString pasta();
};
