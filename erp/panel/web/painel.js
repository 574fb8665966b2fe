'use strict';
// The plant panel: asks the server for the snapshot once a second and draws it.

const INTERVALO_MS = 1000;
const CORES_LINHAS = ['#1565c0', '#c62828', '#2e7d32', '#ef6c00', '#6a1b9a', '#00838f', '#5d4037', '#ad1457', '#9e9d24', '#455a64'];
const NOMES_COR = { padrao: 'Não iniciado', iniciado: 'Iniciado', abatido: 'Abatido', encerrado: 'Encerrado' };

// Numbers as the station shows them: "," groups thousands, "." before the decimals.
function numero(valor, casas) {
  if (valor === null || valor === undefined) return '—';
  const texto = Math.abs(valor).toFixed(casas);
  const [inteira, decimais] = texto.split('.');
  const agrupada = inteira.replace(/\B(?=(\d{3})+(?!\d))/g, ',');
  return (valor < 0 ? '-' : '') + agrupada + (decimais !== undefined ? '.' + decimais : '');
}

function elemento(tag, atributos, ...filhos) {
  const e = document.createElement(tag);
  for (const [nome, valor] of Object.entries(atributos || {})) {
    if (nome === 'class') e.className = valor; else e.setAttribute(nome, valor);
  }
  for (const filho of filhos) e.append(filho instanceof Node ? filho : document.createTextNode(String(filho)));
  return e;
}

function figura(campo, rotulo, texto) {
  return elemento('div', {}, elemento('b', { 'data-campo': campo }, texto), elemento('small', {}, rotulo));
}

function desenhaAlertas(alertas) {
  const lista = document.getElementById('alertas');
  lista.replaceChildren();
  if (alertas.length === 0) lista.append(elemento('li', { class: 'nenhum' }, 'Nenhum alerta'));
  for (const a of alertas) {
    const atributos = { class: a.tipo, 'data-tipo': a.tipo };
    if (a.linha !== undefined) atributos['data-linha'] = a.linha;
    if (a.carcaca !== undefined) atributos['data-carcaca'] = a.carcaca;
    lista.append(elemento('li', atributos, a.texto));
  }
}

function desenhaLinha(l, limite) {
  const cartao = elemento('div', { class: 'linha' + (l.parada ? ' parada' : ''), id: 'linha-' + l.id });
  const titulo = elemento('h3', {}, elemento('span', {}, l.descricao));
  if (l.parada) titulo.append(elemento('span', { class: 'selo' }, 'PARADA'));
  cartao.append(titulo);
  if (!l.lote) {
    cartao.append(elemento('div', { class: 'lote', 'data-campo': 'lote' }, 'Nenhum lote em pesagem'));
    return cartao;
  }
  const partes = ['Lote ' + (l.lote.numero ?? l.lote.id)];
  if (l.lote.pecuarista) partes.push(l.lote.pecuarista);
  if (l.lote.especie) partes.push(l.lote.especie);
  cartao.append(elemento('div', { class: 'lote', 'data-campo': 'lote' }, partes.join(' — ')));
  cartao.append(elemento('div', { class: 'figuras' },
    figura('cabecas', 'Cabeças', numero(l.cabecas, 0)),
    figura('pesadas', 'Pesadas', numero(l.pesadas, 0)),
    figura('restantes', 'Restantes', numero(l.restantes, 0)),
    figura('graxaria', 'Graxaria', numero(l.graxaria, 0)),
    figura('carcacasHora15', 'Carcaças/hora (15 min)', numero(l.carcacasHora15, 1)),
    figura('carcacasHoraLote', 'Carcaças/hora (lote)', numero(l.carcacasHoraLote, 1)),
    figura('mediaKg', 'Média kg/carcaça', numero(l.mediaKg, 1)),
    figura('mediaArroba', 'Média @/carcaça', numero(l.mediaArroba, 2))));
  const barra = elemento('div', { class: 'barra', title: numero(l.progresso, 1) + '%' }, elemento('div', { 'data-campo': 'progresso' }));
  barra.firstChild.style.width = Math.max(0, Math.min(100, l.progresso || 0)) + '%';
  cartao.append(barra);
  cartao.append(elemento('div', { 'data-campo': 'ultimaBanda' },
    l.minutosUltimaBanda === null ? 'Nenhuma banda pesada'
      : 'Última banda às ' + l.ultimaBanda + ', há ' + numero(l.minutosUltimaBanda, 1) + ' min'));
  const tabela = elemento('table', { class: 'ultimas' },
    elemento('thead', {}, elemento('tr', {}, elemento('th', {}, 'Banda 1'), elemento('th', {}, 'Banda 2'),
      elemento('th', {}, 'Peso 1 (kg)'), elemento('th', {}, 'Peso 2 (kg)'))));
  const corpo = elemento('tbody');
  for (const c of l.ultimasCarcacas) {
    const maior = Math.max(c.peso1, c.peso2);
    const desigual = c.peso1 > 0 && c.peso2 > 0 && Math.abs(c.peso1 - c.peso2) * 100 > limite * maior;
    corpo.append(elemento('tr', { class: desigual ? 'desigual' : '', 'data-carcaca': c.id },
      elemento('td', {}, c.carcaca1 ?? ''), elemento('td', {}, c.carcaca2 ?? ''),
      elemento('td', {}, numero(c.peso1, 1)), elemento('td', {}, numero(c.peso2, 1))));
  }
  tabela.append(corpo);
  cartao.append(tabela);
  return cartao;
}

let graficoFluxo = null;
const histogramas = new Map();

function desenhaFluxo(fluxo) {
  const conjuntos = fluxo.linhas.map((l, i) => ({
    label: l.descricao, data: l.bandas, borderColor: CORES_LINHAS[i % CORES_LINHAS.length],
    backgroundColor: CORES_LINHAS[i % CORES_LINHAS.length], tension: 0.2, pointRadius: 2,
  }));
  if (!graficoFluxo) {
    graficoFluxo = new Chart(document.getElementById('grafico-fluxo'), {
      type: 'line',
      data: { labels: fluxo.fatias, datasets: conjuntos },
      options: {
        animation: false, maintainAspectRatio: false,
        scales: { y: { beginAtZero: true, title: { display: true, text: 'Bandas' },
                       ticks: { callback: (v) => numero(v, 0) } },
                  x: { title: { display: true, text: 'Horário' } } },
      },
    });
  } else {
    graficoFluxo.data.labels = fluxo.fatias;
    graficoFluxo.data.datasets = conjuntos;
    graficoFluxo.update();
  }
}

function desenhaLotes(lotes, linhas) {
  const nomes = new Map(linhas.map((l) => [l.id, l.descricao]));
  const corpo = document.querySelector('#lotes tbody');
  const vistos = new Set();
  for (const lote of lotes) {
    vistos.add(lote.id);
    let tr = document.getElementById('lote-' + lote.id);
    if (!tr) {
      tr = elemento('tr', { id: 'lote-' + lote.id });
      for (let i = 0; i < 9; ++i) tr.append(elemento('td'));
      const celula = elemento('td', { class: 'histograma' }, elemento('div', {}, elemento('canvas')));
      tr.append(celula);
      corpo.append(tr);
      histogramas.set(lote.id, new Chart(celula.querySelector('canvas'), {
        type: 'bar',
        data: { labels: [], datasets: [{ data: [], backgroundColor: '#5c7c99' }] },
        options: { animation: false, maintainAspectRatio: false, plugins: { legend: { display: false } },
                   scales: { y: { beginAtZero: true, ticks: { precision: 0 } } } },
      }));
    }
    tr.className = 'cor-' + lote.cor;
    tr.dataset.cor = lote.cor;
    const valores = [lote.numero ?? lote.id, nomes.get(lote.linha) ?? '', lote.pecuarista ?? '', lote.especie ?? '',
      numero(lote.cabecas, 0), numero(lote.pesadas, 0), numero(lote.graxaria, 0), numero(lote.restantes, 0), NOMES_COR[lote.cor]];
    valores.forEach((v, i) => {
      tr.children[i].textContent = v;
      tr.children[i].className = i >= 4 && i <= 7 ? 'num' : '';
    });
    const grafico = histogramas.get(lote.id);
    grafico.data.labels = lote.classes.map((c) => c.descricao);
    grafico.data.datasets[0].data = lote.classes.map((c) => c.carcacas);
    grafico.update();
  }
  for (const tr of [...corpo.children]) {
    const id = Number(tr.id.slice(5));
    if (!vistos.has(id)) {
      histogramas.get(id)?.destroy();
      histogramas.delete(id);
      tr.remove();
    }
  }
}

function desenha(foto) {
  desenhaAlertas(foto.alertas);
  const linhas = document.getElementById('linhas');
  linhas.replaceChildren(...foto.linhas.map((l) => desenhaLinha(l, foto.limites.diferencaBandasPct)));
  desenhaFluxo(foto.fluxo);
  desenhaLotes(foto.lotes, foto.linhas);
  const situacao = document.getElementById('situacao');
  situacao.className = '';
  situacao.textContent = 'Dia ' + foto.dia + ' — atualizado às ' + foto.agora.slice(11, 19);
  document.body.dataset.agora = foto.agora;
}

async function atualiza() {
  try {
    const resposta = await fetch('api/foto', { cache: 'no-store', credentials: 'same-origin' });
    if (!resposta.ok) throw new Error((await resposta.text()).trim() || String(resposta.status));
    desenha(await resposta.json());
  } catch (erro) {
    const situacao = document.getElementById('situacao');
    situacao.className = 'erro';
    situacao.textContent = 'Sem comunicação com o servidor: ' + erro.message;
  } finally {
    setTimeout(atualiza, INTERVALO_MS);
  }
}

atualiza();
