#pragma once

#include "ArquivoGrf.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

// The package dialog of the label graphics: every graphics package, those
// that the listed label layouts use checked beforehand, the layouts
// themselves, and the files of the checked packages.  The layouts are the
// list under key 99 of ZEPRA.CLAUSULA_IN; the checked packages go under
// key 1 when their files are listed.
class PacotesGrf
{
public:
    struct Pacote {
        QVariant id;
        QString descricao;
        bool selecionado = false;
    };
    struct Layout {
        QVariant id;
        QString descricao;
    };

    // Opening from the station: key 99 holds the station's two layouts.
    static void preparaLayouts(const QList<QVariant> &layouts);
    // The dialog the module installs at start; without one nothing opens.
    static void instalaDialogo(std::function<void()> dialogo);
    static void abreDialogo();

    // Showing: packages and layouts read, the layouts' packages checked.
    void abre();

    const QList<Pacote> &pacotes() const { return m_pacotes; }
    const QList<Layout> &layouts() const { return m_layouts; }
    // "&Arquivos" is enabled only when there is a package.
    bool podeListarArquivos() const { return !m_pacotes.isEmpty(); }

    void marca(int linha, bool selecionado);
    void marcaTodos();
    void desmarcaTodos();
    void inverteSelecao();

    // "&Arquivos": the files of the checked packages, each checked, ordered
    // by package.  Throws "A porta de impressão não foi selecionada!" when
    // no port was chosen (porta empty) and warns "É Necessário selecionar
    // ao menos um pacote com arquivo!" (returning nothing) when no checked
    // package has a file.
    QList<ArquivoGrf> arquivos(const QString &porta) const;

    // "&Sair".
    void sai();

private:
    QList<Pacote> m_pacotes;
    QList<Layout> m_layouts;
};
