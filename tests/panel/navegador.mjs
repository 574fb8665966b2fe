// The panel in a real browser: Debian's Chromium, headless, driven by
// puppeteer-core against zepra-panel on a plant of its own.
//
//   node navegador.mjs BIN_DIR WEB_DIR OUT_DIR
//
// BIN_DIR holds zepra-db, zepra-panel, painel-planta and painel-estacao; WEB_DIR the page's
// npm folder (puppeteer-core comes from its node_modules); the database, the
// browser's profile and the screenshot go under OUT_DIR.
import { spawn, execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';

const [binDir, webDir, outDir] = process.argv.slice(2);
const require = createRequire(path.join(webDir, 'package.json'));
const puppeteer = require('puppeteer-core');

let falhas = 0;
function confere(condicao, texto) {
  if (!condicao) {
    falhas++;
    console.error('FALHA: ' + texto);
  } else {
    console.log('ok: ' + texto);
  }
}

fs.rmSync(outDir, { recursive: true, force: true });
fs.mkdirSync(outDir, { recursive: true });
const spec = 'sqlite:' + path.join(outDir, 'planta.db');
execFileSync(path.join(binDir, 'zepra-db'), ['create', spec], { stdio: 'inherit' });
execFileSync(path.join(binDir, 'painel-planta'), [spec, 'dia'], { stdio: 'inherit' });
const chave = 'chave-' + Math.random().toString(36).slice(2);
fs.writeFileSync(path.join(outDir, 'chave'), chave + '\n', { mode: 0o600 });

const painel = spawn(path.join(binDir, 'zepra-panel'),
  [spec, '--listen', '127.0.0.1:0', '--token-file', path.join(outDir, 'chave'), '--web', webDir],
  { stdio: ['ignore', 'pipe', 'inherit'] });
const endereco = await new Promise((resolve, reject) => {
  let saida = '';
  painel.stdout.on('data', (d) => {
    saida += d;
    const m = saida.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
    if (m) resolve(m[0]);
  });
  painel.on('exit', (c) => reject(new Error('zepra-panel ended: ' + c)));
  setTimeout(() => reject(new Error('zepra-panel did not say its address')), 15000);
});
const origem = new URL(endereco).origin;

const browser = await puppeteer.launch({
  executablePath: process.env.ZEPRA_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--user-data-dir=' + path.join(outDir, 'perfil')],
});
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 1300 });
  // Nothing may leave the machine: every request is looked at, any other
  // origin is refused and counted.
  const fora = [];
  await page.setRequestInterception(true);
  page.on('request', (r) => {
    if (r.url().startsWith(origem + '/')) r.continue();
    else { fora.push(r.url()); r.abort(); }
  });
  const errosPagina = [];
  page.on('pageerror', (e) => errosPagina.push(String(e)));

  const inicio = Date.now();
  await page.goto(endereco + '?token=' + chave, { waitUntil: 'load' });
  console.log('page loaded in ' + (Date.now() - inicio) + ' ms');
  await page.waitForSelector('#linha-2 [data-campo=pesadas]', { timeout: 10000 });

  const texto = (sel) => page.$eval(sel, (e) => e.textContent.trim()).catch(() => null);
  const figuras = [
    ['#linha-1 h3 span', 'Linha 1'], ['#linha-1 [data-campo=lote]', 'Lote 102 — Pecuarista 1 — Boi'],
    ['#linha-1 [data-campo=cabecas]', '10'], ['#linha-1 [data-campo=pesadas]', '4'],
    ['#linha-1 [data-campo=restantes]', '5'], ['#linha-1 [data-campo=graxaria]', '1'],
    ['#linha-1 [data-campo=carcacasHora15]', '12.0'], ['#linha-1 [data-campo=carcacasHoraLote]', '6.0'],
    ['#linha-1 [data-campo=mediaKg]', '246.5'], ['#linha-1 [data-campo=mediaArroba]', '16.43'],
    ['#linha-2 h3 span', 'Linha 2'], ['#linha-2 [data-campo=lote]', 'Lote 201 — Pecuarista 2 — Boi'],
    ['#linha-2 [data-campo=cabecas]', '6'], ['#linha-2 [data-campo=pesadas]', '3'],
    ['#linha-2 [data-campo=restantes]', '3'], ['#linha-2 [data-campo=carcacasHoraLote]', '3.0'],
    ['#linha-2 [data-campo=mediaKg]', '213.7'], ['#linha-2 [data-campo=mediaArroba]', '14.24'],
    ['#linha-2 .selo', 'PARADA'],
    ['#lote-101 td:nth-child(9)', 'Encerrado'], ['#lote-102 td:nth-child(9)', 'Iniciado'],
    ['#lote-202 td:nth-child(9)', 'Não iniciado'],
  ];
  for (const [sel, esperado] of figuras) {
    const visto = await texto(sel);
    confere(visto === esperado, `${sel} = "${esperado}" (seen "${visto}")`);
  }
  const parada = await texto('#alertas li[data-tipo=linha_parada][data-linha="2"]');
  confere(parada !== null && parada.startsWith('Linha 2 parada: lote 201 sem banda pesada há 30.'),
    'stalled-line alert for line 2: ' + parada);
  const desigual = await texto('#alertas li[data-tipo=diferenca_bandas]');
  confere(desigual === 'Carcaça 3/4 do lote 102: bandas de 130.0 kg e 100.0 kg, diferença de 23.1% (limite 8.0%)',
    'side-pair alert: ' + desigual);
  confere((await page.$$('#alertas li')).length === 2, 'two alerts, no journal alert');
  confere(await page.$eval('#lote-102 canvas', (c) => c.width > 0), 'lot 102 has its weight-class chart');
  confere(await page.$eval('#grafico-fluxo', (c) => c.width > 0), 'the throughput chart is drawn');

  // A side stored now by the station of line 1 (its controller, the weight
  // from a simulated scale) shows within 2 s of its storing.
  const estacao = spawn(path.join(binDir, 'painel-estacao'), [spec, '133.5'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const guardada = await new Promise((resolve, reject) => {
    let saida = '';
    estacao.stdout.on('data', (d) => {
      saida += d;
      if (saida.includes('gravada')) resolve(Date.now());
    });
    estacao.on('exit', (c) => reject(new Error('painel-estacao ended: ' + c)));
  });
  let ok = true;
  try {
    await page.waitForFunction(() => document.querySelector('#linha-1 [data-campo=pesadas]')?.textContent === '5',
      { timeout: 2000, polling: 50 });
  } catch (e) {
    ok = false;
  }
  console.log('new side shown after ' + (Date.now() - guardada) + ' ms');
  confere(ok, 'line 1 shows 5 weighed within 2 s of the new side');
  confere((await texto('#linha-1 [data-campo=ultimaBanda]') || '').includes('há 0.'), 'line 1 last side is fresh');

  await page.screenshot({ path: path.join(outDir, 'painel.png'), fullPage: true });
  console.log('screenshot: ' + path.join(outDir, 'painel.png'));
  confere(fora.length === 0, 'no request left the machine ' + JSON.stringify(fora));
  confere(errosPagina.length === 0, 'no script error ' + JSON.stringify(errosPagina));
} finally {
  await browser.close();
  painel.kill();
}
process.exit(falhas === 0 ? 0 : 1);
