/*
 * Holds the control names that the station's logic passes to EstacaoTela to show, enable, focus or
 * write a control. Events come back under the same names, and EstacaoPesagem compares them to
 * choose the handler, so a value must match the form's name exactly. The command buttons' names
 * also serve as the names of the steps that run them.
 */
#pragma once

#include <QString>

// The names of the station's controls that its logic acts on, as the form
// names them.  One place, so that the controller and the form agree.
namespace ControlesEstacao {

// Command buttons.
inline const QString AbrirPesagem = QStringLiteral("SpeedButton1");
inline const QString Estornar = QStringLiteral("SpeedButton2");
inline const QString ConfigurarBalanca = QStringLiteral("SpeedButton3");
inline const QString TotalizarLote = QStringLiteral("SpeedButton4");
inline const QString ConfigurarLeitor = QStringLiteral("SpeedButton6");
inline const QString ProximoLote = QStringLiteral("SpeedButton8");
inline const QString ImprimirRomaneio = QStringLiteral("SpeedButton11");
inline const QString SelecionaLote = QStringLiteral("bSelecionaLote");
// Its shortcut asks only whether the button is visible, unlike SelecionaLote and ProximoLote,
// whose shortcuts ask whether it is enabled.
inline const QString DigitarLote = QStringLiteral("bDigitarLote");
inline const QString SegundaVia = QStringLiteral("btnSegundaVia");
inline const QString Graxaria = QStringLiteral("btnGraxaria");
inline const QString CarregarGRF = QStringLiteral("btnCarregarGRF");

// The working record's fields: side numbers and weights.
inline const QString NumeroCarcaca1 = QStringLiteral("DBEdit1");
// Entering this field runs the sequence gate, so moving the focus here has effects beyond the
// cursor.
inline const QString Peso1 = QStringLiteral("DBEdit2");
inline const QString NumeroCarcaca2 = QStringLiteral("DBEdit3");
// Also focused by the sequence checks to take the focus away from Peso1.
inline const QString Peso2 = QStringLiteral("DBEdit4");
inline const QString PesagemAutomatica = QStringLiteral("CheckBox2");
// The classification reader's status text (an invalid read).
inline const QString StatusLeitor = QStringLiteral("lblStatusLeitor");

// Weight panel.
inline const QString PainelBalanca = QStringLiteral("pnlBalanca");
inline const QString PesoBruto = QStringLiteral("Label8");
// Written with a leading minus: a tare of 2.5 shows as "-2.5".
inline const QString Tara = QStringLiteral("Label19");
inline const QString PesoLiquido = QStringLiteral("Label22");
inline const QString Estabilidade = QStringLiteral("LedConfirma");
inline const QString IndicadorFator = QStringLiteral("Label28");
inline const QString TaraEditor = QStringLiteral("NumEdit1");
inline const QString TaraCampo = QStringLiteral("dbTara");
// The three LigaArquivo controls show when a scale file is configured; the two Balanca ones below
// show when it is not.
inline const QString LigaArquivo = QStringLiteral("b_Liga");
inline const QString LigaArquivoRotulo = QStringLiteral("lblArquivoBalanca");
inline const QString LigaArquivoCampo = QStringLiteral("edArquivoBalanca");
inline const QString BalancaRotulo = QStringLiteral("lblBalanca");
inline const QString BalancaCampo = QStringLiteral("edBalanca");

// Classification selectors: side 1 (first tab) and side 2.
inline const QString Abas = QStringLiteral("pgcClassificacao");
// Its title depends on the other tab: "Carcaça #1" while Aba2 shows, "Carcaça #1/#2" when one tab
// serves both sides.
inline const QString Aba1 = QStringLiteral("tabCarcaca1");
inline const QString Aba2 = QStringLiteral("tabCarcaca2");
inline const QString Especie = QStringLiteral("DBLookupComboBox1");
inline const QString Destino = QStringLiteral("DBLookupComboBox2");
inline const QString Qualidade = QStringLiteral("DBLookupComboBox3");
inline const QString Enderecamento = QStringLiteral("DBLookupComboBox4");
inline const QString TipificacaoCarcaca = QStringLiteral("DBLookupComboBox5");
// Shown and hidden together with Enderecamento.
inline const QString GrupoCamara = QStringLiteral("grpCamara");
// The chamber occupation of the address in use.
inline const QString Camara = QStringLiteral("lblCamara");
inline const QString Raca = QStringLiteral("cmbRaca");
inline const QString Idade = QStringLiteral("cmbIdade");
inline const QString Mercado = QStringLiteral("cmbMercado");
inline const QString Ocorrencia = QStringLiteral("cmbOcorrencia");
inline const QString EspecieB = QStringLiteral("cmbGeneroB");
inline const QString DestinoB = QStringLiteral("cmbDestinoB");
inline const QString TipificacaoB = QStringLiteral("cmbTipificacaoB");
inline const QString QualidadeB = QStringLiteral("cmbQualidadeB");
// listaEnderecoFechada takes the side-2 address list for this name and the side-1 list for any
// other.
inline const QString EnderecamentoB = QStringLiteral("cmdEnderecoBD2");
// Shown only with the second tab.
inline const QString MesmaClassificacao = QStringLiteral("chkManterMesmaClassificacao");

// Panels and grids.
inline const QString GradeCarcacas = QStringLiteral("grdCarcacas");
inline const QString GradeMedias = QStringLiteral("grdMedia");
// Visible only in classification mode 0.
inline const QString ProximaSequencia = QStringLiteral("lblProxSeq");
inline const QString AguardaClassificacao = QStringLiteral("pnlClassficacaoAntesAbate");
// Receives the focus when the wait begins, which takes it off the side-1 field.
inline const QString OkAguardaClassificacao = QStringLiteral("btnOkClassificacao");
inline const QString PainelRastreabilidade = QStringLiteral("pnlControleRastreabilidade");
inline const QString PainelImpressaoSimultanea = QStringLiteral("pnlImpressaoSimultanea");
// The two printer fields are filled only when their panel shows.
inline const QString Impressora1 = QStringLiteral("CbImpressora1");
inline const QString Impressora2 = QStringLiteral("CbImpressora2");

// Menu items whose action depends on a button.
inline const QString SelecionaLoteItem = QStringLiteral("SelecionaLote1");
inline const QString ProximoLoteItem = QStringLiteral("PrximoLote1");
inline const QString DigitarLoteItem = QStringLiteral("DigitarLote1");
inline const QString SegundaViaItem = QStringLiteral("SegundaVia1");

} // namespace ControlesEstacao
