#pragma once

#include "AberturaEstacao.h"
#include "CachedUpdateDataSet.h"
#include "DatabaseTest.h"
#include "ErpDemoPlant.h"
#include "RecordingOperatorUi.h"
#include "TF_PesagemAbate.h"
#include "TF_PesagemAbateDetalhe.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

// The station's screen opened from the weighing list on the demo plant.
class StationFormTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ErpDemoPlant(*dataModule).fill(QDate::currentDate());
        AberturaEstacao::instala(&TF_PesagemAbateDetalhe::abreModal);
        // The demo plant's printers, as the demo line maps them: the label
        // printer one file per label into a folder, the slip printers files.
        m_portasAntes = qgetenv("ZEPRA_PORTS");
        QDir(m_impressoras.path()).mkdir(QStringLiteral("labels"));
        QDir(m_impressoras.path()).mkdir(QStringLiteral("reports"));
        qputenv("ZEPRA_PORTS", QStringLiteral("LPT1=%1;LPT2=%2;LPT3=%3;LPT4=%4")
                                   .arg(etiquetas().path(), m_impressoras.filePath(QStringLiteral("LPT2.prn")),
                                        m_impressoras.filePath(QStringLiteral("LPT3.prn")), romaneios().path())
                                   .toUtf8());
    }
    void TearDown() override
    {
        qputenv("ZEPRA_PORTS", m_portasAntes);
        AberturaEstacao::instala(nullptr);
        DatabaseTest::TearDown();
    }

    QDir etiquetas() const { return QDir(m_impressoras.filePath(QStringLiteral("labels"))); }
    QDir romaneios() const { return QDir(m_impressoras.filePath(QStringLiteral("reports"))); }

    // Makes current the first lot the list lets the station open (with heads
    // left to weigh, when asked).
    static bool escolheLoteAbrivel(TF_PesagemAbate &lista, bool comCabecasRestantes = false)
    {
        for (int linha = 0; linha < lista.cbLinhaProducao->count(); ++linha) {
            lista.list().selectLine(linha);
            CachedUpdateDataSet &lotes = lista.list().Q_PesagemCarcaca();
            for (int row = 0; row < lotes.recordCount(); ++row) {
                lista.list().selectLot(row);
                const auto valor = [&](const char *campo) {
                    return lotes.value(row, lotes.fieldIndex(QString::fromUtf8(campo))).toInt();
                };
                const bool restam = valor("Cabeças") > valor("Pesadas") + valor("QTDE_GRAXA_BOI") + valor("QTDE_GRAXA_VACA");
                if (lista.list().detalhesEnabled() && (!comCabecasRestantes || restam))
                    return true;
            }
        }
        return false;
    }

    // Opens the station of the first lot the list lets it open and runs the
    // action once the station is shown and done with its start-up; returns
    // whether it ran.  The action must close the station.
    bool naEstacao(const std::function<void(TF_PesagemAbateDetalhe *)> &acao, bool comCabecasRestantes = false)
    {
        TF_PesagemAbate lista;
        lista.show();
        QApplication::processEvents();
        if (!escolheLoteAbrivel(lista, comCabecasRestantes))
            return false;
        bool visto = false;
        QTimer espera;
        espera.setInterval(10);
        QObject::connect(&espera, &QTimer::timeout, [&] {
            auto *estacao = qobject_cast<TF_PesagemAbateDetalhe *>(QApplication::activeModalWidget());
            if (!estacao || !estacao->isVisible() || estacao->estacao().etapa().ocupada())
                return;
            espera.stop();
            visto = true;
            acao(estacao);
        });
        espera.start();
        lista.b_detalheClick();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(lista.isVisible());
        return visto;
    }

    RecordingOperatorUi operatorUi;

    QTemporaryDir m_impressoras;
    QByteArray m_portasAntes;
};
