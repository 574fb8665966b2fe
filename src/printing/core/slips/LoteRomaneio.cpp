/*
 * Copies the lot the station's list stands on into a record of ready-to-print texts, which later
 * holds no tie to the list.
 */
#include "LoteRomaneio.h"

#include "ListaLotesEstacao.h"
#include "TextoRomaneio.h"

LoteRomaneio LoteRomaneio::daLista(const ListaLotesEstacao &lista)
{
    const auto campo = [&](const char *coluna) {
        return TextoRomaneio::texto(lista.campoLote(QString::fromUtf8(coluna)));
    };
    LoteRomaneio l;
    // Kept as a QVariant, not as text, because it is a key and not a printed field.
    l.id = lista.lote();
    l.numeroLote = campo("NUMERO_LOTE");
    l.sequencia = campo("Sequência");
    l.dataInicio = campo("DATA_INICIO");
    l.horaInicio = campo("HORA_INICIO");
    l.razaoSocialEmpresa = campo("RAZAO_SOCIAL_EMPRESA");
    l.pecuarista = campo("Pecuarista");
    l.propriedadeRural = campo("Propriedade Rural");
    l.cidade = campo("Cidade");
    l.uf = campo("UF");
    l.cabecas = campo("Cabeças");
    l.especie = campo("Espécie");
    l.descricaoDestino = campo("DESCRICAO_DESTINO");
    l.observacoes = campo("OBSERVACOES");
    // The production line is read through its own accessor, not from the lot's columns.
    l.linhaProducao = TextoRomaneio::texto(lista.campoLinhaProducao(QStringLiteral("DESCRICAO")));
    return l;
}
