/*
 * Lists graphics files with check boxes and sends them to the printer port given at construction.
 * The dialog keeps its own list of files; ticking a row updates that list, and the grid is redrawn
 * from it. A send runs inside the button's click, reports its progress through a callback and ends
 * by showing the log and the rows again.
 */
#include "TF_ImpressaoEtiquetaInternaGRF_Enviar.h"

#include "EnvioArquivosGrf.h"
#include "ExceptionGuard.h"

#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The list is taken by value and moved into the dialog, so ticks made here do not reach the
// caller's list. The grid is filled before its handler is connected.
TF_ImpressaoEtiquetaInternaGRF_Enviar::TF_ImpressaoEtiquetaInternaGRF_Enviar(const QString &sPorta, QList<ArquivoGrf> arquivos,
                                                                             QWidget *parent)
    : TF_Global_Form5(parent), m_porta(sPorta), m_arquivos(std::move(arquivos))
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetaInternaGRF_Enviar"));
    setWindowTitle(QStringLiteral("Selecionar Arquivos"));
    btnConfirmar = addToolButton(QStringLiteral("btnConfirmar"));
    btnConfirmar->setText(QStringLiteral("&Enviar"));
    auto *coluna = new QVBoxLayout(clientArea());
    grdArquivos = new QTableWidget(0, 5, clientArea());
    grdArquivos->setObjectName(QStringLiteral("grdArquivos"));
    grdArquivos->setHorizontalHeaderLabels({QString(), QStringLiteral("Arquivo GRF"), QStringLiteral("ID"), QStringLiteral("Pacote"),
                                            QStringLiteral("Status")});
    grdArquivos->horizontalHeader()->setStretchLastSection(true);
    grdArquivos->verticalHeader()->hide();
    coluna->addWidget(grdArquivos, 3);
    pbEnvio = new QProgressBar(clientArea());
    pbEnvio->setObjectName(QStringLiteral("pbEnvio"));
    coluna->addWidget(pbEnvio);
    mmLog = new QPlainTextEdit(clientArea());
    mmLog->setObjectName(QStringLiteral("mmLog"));
    mmLog->setReadOnly(true);
    coluna->addWidget(mmLog, 1);
    resize(640, 420);
    mostra();
    ExceptionGuard::connect(grdArquivos, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // The grid row is the index into m_arquivos, and the bound check keeps a stray row from
        // reaching past the list.
        if (item->column() == 0 && item->row() < m_arquivos.size())
            m_arquivos[item->row()].selecionado = item->checkState() == Qt::Checked;
    });
    ExceptionGuard::connect(btnConfirmar, &QToolButton::clicked, this, [this] { envia(); });
}

void TF_ImpressaoEtiquetaInternaGRF_Enviar::mostra()
{
    // Without the blocker, setting the items would run the itemChanged handler and write into the
    // list being read.
    const QSignalBlocker bloqueio(grdArquivos);
    grdArquivos->setRowCount(int(m_arquivos.size()));
    for (int linha = 0; linha < m_arquivos.size(); ++linha) {
        const ArquivoGrf &a = m_arquivos[linha];
        auto *marca = new QTableWidgetItem;
        marca->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        marca->setCheckState(a.selecionado ? Qt::Checked : Qt::Unchecked);
        grdArquivos->setItem(linha, 0, marca);
        const QStringList textos{a.nome, a.id.toString(), a.pacote, a.status};
        // Column 0 is taken by the check box, so text 0, the name, goes to column 1 and text 3,
        // the status, to column 4.
        for (int c = 0; c < textos.size(); ++c) {
            auto *item = new QTableWidgetItem(textos[c]);
            item->setFlags(Qt::ItemIsEnabled);
            grdArquivos->setItem(linha, c + 1, item);
        }
    }
    grdArquivos->resizeColumnsToContents();
}

void TF_ImpressaoEtiquetaInternaGRF_Enviar::envia()
{
    mmLog->clear();
    EnvioArquivosGrf envio(m_porta, m_arquivos);
    envio.setProgresso([this](int linha, int enviados, int total) {
        pbEnvio->setRange(0, total);
        // The bar stays one behind the reported count: a report of 1 out of 4 shows 0, and 4 out
        // of 4 shows 3. The last step is filled in after the send returns.
        pbEnvio->setValue(enviados - 1);
        grdArquivos->selectRow(linha);
        // The send occupies the interface thread, so the window repaints only through this call.
        // Clicks and keys are held back, which keeps a second send from starting and the ticks
        // from changing midway.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    const int falhas = envio.envia();
    // A negative result leaves the bar where it stopped; otherwise it is filled, even if some
    // files failed.
    if (falhas >= 0)
        pbEnvio->setValue(pbEnvio->maximum());
    mmLog->setPlainText(envio.log().join(QLatin1Char('\n')));
    mostra();
    grdArquivos->selectRow(0);
}
