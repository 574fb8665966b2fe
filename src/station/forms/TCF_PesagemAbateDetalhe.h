#pragma once

#include "TF_DetailGrid5.h"

#include <QList>

class DBEdit;
class DBLookupComboBox;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;
class QWidget;

// The controls of the weighing station, laid out once: the command buttons,
// the weight panel, the carcass fields, the classification tabs, the
// carcass grid, the lot summaries and the station's menu with its keys.
// TF_PesagemAbateDetalhe wires them to the station's controller.
class TCF_PesagemAbateDetalhe : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TCF_PesagemAbateDetalhe(QWidget *parent = nullptr);

    // Commands.
    QToolButton *SpeedButton1 = nullptr;  // &Abrir Pesagem
    QToolButton *SpeedButton2 = nullptr;  // &Estornar
    QToolButton *btnGraxaria = nullptr;   // Gra&xaria
    QToolButton *SpeedButton4 = nullptr;  // &Totalizar Lote
    QToolButton *SpeedButton11 = nullptr; // &Imprimir Romaneio
    QToolButton *btnSegundaVia = nullptr; // <F11> Segunda &Via
    QToolButton *btnCarregarGRF = nullptr;
    QToolButton *SpeedButton3 = nullptr;  // &Configurar Balança
    QToolButton *SpeedButton6 = nullptr;  // &Configurar &Leitor
    QPushButton *bSelecionaLote = nullptr;
    QPushButton *SpeedButton8 = nullptr;  // <F10> &Próximo Lote
    QPushButton *bDigitarLote = nullptr;

    // Weight panel.
    QFrame *pnlBalanca = nullptr;
    QLabel *Label8 = nullptr;   // gross
    QLabel *Label19 = nullptr;  // tare
    QLabel *Label22 = nullptr;  // net
    QLabel *LedConfirma = nullptr;
    QLabel *Label28 = nullptr;  // factor indicator
    QCheckBox *b_Liga = nullptr;
    QLabel *lblArquivoBalanca = nullptr;
    QLineEdit *edArquivoBalanca = nullptr;
    QLabel *lblBalanca = nullptr;
    QLineEdit *edBalanca = nullptr;
    QLineEdit *NumEdit1 = nullptr;
    QLineEdit *dbTara = nullptr;
    QCheckBox *CheckBox2 = nullptr;

    // The working record.
    DBEdit *DBEdit1 = nullptr;
    DBEdit *DBEdit2 = nullptr;
    DBEdit *DBEdit3 = nullptr;
    DBEdit *DBEdit4 = nullptr;
    QLabel *lblProxSeq = nullptr;
    QLabel *lblStatusLeitor = nullptr;

    // Classification.
    QTabWidget *pgcClassificacao = nullptr;
    QWidget *tabCarcaca1 = nullptr;
    QWidget *tabCarcaca2 = nullptr;
    DBLookupComboBox *DBLookupComboBox1 = nullptr; // species
    DBLookupComboBox *DBLookupComboBox2 = nullptr; // destination
    DBLookupComboBox *DBLookupComboBox3 = nullptr; // quality
    DBLookupComboBox *DBLookupComboBox4 = nullptr; // storage address
    DBLookupComboBox *DBLookupComboBox5 = nullptr; // carcass typification
    QGroupBox *grpCamara = nullptr;
    QLabel *lblCamara = nullptr;
    QWidget *pnlControleRastreabilidade = nullptr;
    DBLookupComboBox *cmbRaca = nullptr;
    DBLookupComboBox *cmbIdade = nullptr;
    DBLookupComboBox *cmbMercado = nullptr;
    DBLookupComboBox *cmbOcorrencia = nullptr;
    DBLookupComboBox *cmbGeneroB = nullptr;
    DBLookupComboBox *cmbDestinoB = nullptr;
    DBLookupComboBox *cmbTipificacaoB = nullptr;
    DBLookupComboBox *cmbQualidadeB = nullptr;
    DBLookupComboBox *cmdEnderecoBD2 = nullptr;
    DBLookupComboBox *cmbRacaB = nullptr;
    DBLookupComboBox *cmbIdadeB = nullptr;
    DBLookupComboBox *cmbMercadoB = nullptr;
    DBLookupComboBox *cmbOcorrenciaB = nullptr;
    QCheckBox *chkManterMesmaClassificacao = nullptr;

    // Printing on two printers at once.
    QFrame *pnlImpressaoSimultanea = nullptr;
    QComboBox *CbImpressora1 = nullptr;
    QComboBox *CbImpressora2 = nullptr;

    // The carcasses of the lot and the summaries.
    QLabel *lblCabecalhoCarcaca1 = nullptr;
    QLabel *lblCabecalhoCarcaca2 = nullptr;
    QTableView *grdCarcacas = nullptr;
    QTableView *grdMedia = nullptr;
    QGroupBox *pnlResumoLote = nullptr;
    QGroupBox *pnlClassificacao = nullptr;
    QGroupBox *pnlTipificacao = nullptr;
    QGroupBox *pnlEspecie = nullptr;
    QGroupBox *pnlSexo = nullptr;
    QGroupBox *pnlNomenclatura = nullptr;

    // Waiting for the final classification.
    QFrame *pnlClassficacaoAntesAbate = nullptr;
    QPushButton *btnOkClassificacao = nullptr;

    // Timers.
    QTimer *Timer2 = nullptr;
    QTimer *TimerRegistroSemClassificacao = nullptr;

    // Menu items of the station (PopupMenu1) and the hidden factor items.
    QAction *Genero1 = nullptr;
    QAction *GeneroAlt1 = nullptr;
    QAction *Destino1 = nullptr;
    QAction *DestinoAlt1 = nullptr;
    QAction *Tipificacao1 = nullptr;
    QAction *TipificacaoAlt1 = nullptr;
    QAction *Qualidade1 = nullptr;
    QAction *QualidadeAlt1 = nullptr;
    QAction *Peso11 = nullptr;
    QAction *Peso21 = nullptr;
    QAction *Enderecamento1 = nullptr;
    QAction *EnderecamentoAlt1 = nullptr;
    QAction *Raca1 = nullptr;
    QAction *Idade1 = nullptr;
    QAction *Mercado1 = nullptr;
    QAction *Ocorrencia1 = nullptr;
    QAction *SelecionaLote1 = nullptr;
    QAction *PrximoLote1 = nullptr;
    QAction *SegundaVia1 = nullptr;
    QAction *DigitarLote1 = nullptr;
    QAction *GeraPeso1 = nullptr;
    QList<QAction *> Atalhos; // Atalho1 .. Atalho14

protected:
    void retranslateUi() override;

private:
    void criaComandos();
    QWidget *criaPainelPeso();
    QWidget *criaCampos();
    QWidget *criaClassificacao();
    QWidget *criaImpressaoSimultanea();
    QWidget *criaGrade();
    QWidget *criaResumos();
    QWidget *criaAguardaClassificacao();
    void criaMenu();
};
