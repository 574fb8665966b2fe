#pragma once

#include "TF_Global_Form5.h"

// A sibling lookup form created at library load; no operation of the
// module opens it.
class TF_PesquisaGlobal5Report : public TF_Global_Form5
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget *parent = nullptr) : TF_Global_Form5(parent) { setObjectName(QStringLiteral("F_PesquisaGlobal5Report")); }
};
