// SPDX-License-Identifier: MIT
// The configurator page: the state, the WebAssembly module and the parts of the page
// wired together. Every change rebuilds at once: settings file, module call, mesh,
// upload to the view.
import { loadTorvik } from './bridge.js';
import { setUpControls, showState } from './controls.js';
import { setUpDownloads } from './downloads.js';
import { hideDropped, showDropped, showFacts, showPair } from './facts.js';
import { queryFromState, setField, shapeName, stateFromQuery } from './state.js';
import { createView } from './view.js';

const form = document.querySelector('#controls');
const factsPanel = document.querySelector('#facts-panel');
const rebuildTime = document.querySelector('#rebuild-time');
const encoder = new TextEncoder();

// What the tests and the benchmark read: the state, the last report and how long
// each rebuild took in milliseconds: `module` from the settings file's bytes to the
// mesh (the WebAssembly call: module, mesh library, facts), `total` until the new
// mesh is uploaded and drawn.
const page = { ready: false, state: null, report: null, rebuilds: [], notices: [] };
window.torvikPage = page;

const torvik = await loadTorvik();
const view = createView(document.querySelector('#view'), torvik.turnSeconds);
page.sampleView = (width, height) => view.sample(width, height);
page.viewPose = () => view.pose();
const fromQuery = stateFromQuery(window.location.search, torvik);
const state = fromQuery.state;
page.state = state;

// What the page did not take as given, shown above the controls until the next change
// (a control, or a settings file): the query's texts the module does not read, as
// torvik warns of them, or a settings file not read, and why.
const noticeList = document.querySelector('#notices');
function showNotices(lines) {
  page.notices = lines;
  noticeList.replaceChildren(...lines.map((line) => {
    const item = document.createElement('li');
    item.textContent = line;
    return item;
  }));
  noticeList.hidden = lines.length === 0;
}

function keepUrl() {
  window.history.replaceState(null, '', queryFromState(state));
}

function generate(bytes) {
  const start = performance.now();
  const result = torvik.generate(bytes, state.TipRadius, state.Width, state.Mate, state.Clearance,
    state.Backlash, state.Bore ?? '', state.MateBore ?? '', state.Kerf);
  const generated = performance.now();
  // What the host makes no file of (points not finite or beyond floats) is not drawn;
  // nor is a mate that cannot be made, whose pair torvik --mate refuses to write.
  const drawable = result.report.writable !== false;
  const pair = result.report.pair ?? null;
  view.show(drawable ? result.positions : new Float32Array(0), drawable ? result.indices : new Uint32Array(0),
    drawable && result.mate ? result.mate : null, pair && pair.refusal === undefined ? pair : null);
  for (const button of document.querySelectorAll('#downloads button:not([data-format=ini])')) {
    button.disabled = !drawable || (pair !== null && pair.refusal !== undefined);
  }
  // The outlines, as torvik writes them: none of a wheel whose loops do not close; the
  // button says why, or what a flat cut of the shown wheel is not.
  const outline = result.report.outline ?? { problem: 'no outline', warning: '' };
  for (const button of document.querySelectorAll('#downloads button[data-outline]')) {
    button.disabled = !drawable || outline.problem !== '';
    button.title = outline.problem || outline.warning;
  }
  // A bore the wheel cannot take: torvik --bore's reason, and no file, as torvik
  // writes none.
  const boreRefusal = document.querySelector('#bore-refusal');
  boreRefusal.hidden = result.boreRefusal === '';
  boreRefusal.textContent = result.boreRefusal;
  if (result.boreRefusal !== '') {
    for (const button of document.querySelectorAll('#downloads button:not([data-format=ini])')) {
      button.disabled = true;
      button.title = result.boreRefusal;
    }
  }
  page.boreRefusal = result.boreRefusal;
  const milliseconds = performance.now() - start;
  page.rebuilds.push({ module: generated - start, total: milliseconds });
  page.report = result.report;
  rebuildTime.textContent = `rebuilt in ${milliseconds.toFixed(1)} ms`;
  showFacts(factsPanel, result.report);
  showPair(factsPanel, result.report);
  return result.report;
}

function rebuild() {
  showNotices([]);
  hideDropped(factsPanel);
  generate(encoder.encode(torvik.settingsFileText(state)));
  keepUrl();
}

// A settings file from the user: the module reads it as it would read it from disk,
// and the controls take on what it read. One the module does not read (empty, or
// larger than it reads) is not read here either, judged by its size before a byte of
// it is read; it, or one the browser cannot read, leaves the wheel as it was. Only
// the last file given counts.
let fileTurn = 0;
function notRead(file, why) {
  showNotices([`settings file ${file.name} not read: ${why}; the page keeps the wheel it shows`]);
}
async function readSettingsFile(file) {
  const turn = ++fileTurn;
  const problem = torvik.settingsFileProblem(file.size);
  if (problem !== '') {
    notRead(file, problem);
    return false;
  }
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    if (turn === fileTurn) notRead(file, `the browser could not read it (${error.name}${error.message ? `: ${error.message}` : ''})`);
    return false;
  }
  if (turn !== fileTurn) return false;
  // The file may have changed since it was chosen: the bytes answer to the rule too.
  const changed = torvik.settingsFileProblem(bytes.length);
  if (changed !== '') {
    notRead(file, changed);
    return false;
  }
  showNotices([]);
  const report = generate(bytes);
  if (report.settings) {
    for (const setting of report.settings) state[setting.key] = setting.value;
    showState(form, state);
    keepUrl();
    showDropped(factsPanel, file.name, report);
  }
  return true;
}

setUpControls(form, torvik.moduleFacts, (key, text) => {
  if (!setField(state, key, text, torvik)) return false;
  rebuild();
  return true;
});
form.addEventListener('submit', (event) => event.preventDefault());
form.querySelector('#settings-file').addEventListener('change', async (event) => {
  const picker = event.target;
  const [file] = picker.files;
  // Not read: the picker lets go of it, so the same file can be chosen again.
  if (file && !(await readSettingsFile(file))) picker.value = '';
});

const overlay = document.querySelector('#drop-overlay');
window.addEventListener('dragover', (event) => {
  event.preventDefault();
  overlay.hidden = false;
});
window.addEventListener('dragleave', (event) => {
  if (event.relatedTarget === null) overlay.hidden = true;
});
window.addEventListener('drop', (event) => {
  event.preventDefault();
  overlay.hidden = true;
  const [file] = event.dataTransfer.files;
  if (file) readSettingsFile(file);
});

document.querySelector('#fit').addEventListener('click', () => view.fit());
const playButton = document.querySelector('#play');
playButton.addEventListener('click', () => {
  const on = playButton.getAttribute('aria-pressed') !== 'true';
  playButton.setAttribute('aria-pressed', String(on));
  playButton.textContent = on ? 'Pause' : 'Play';
  view.play(on);
});
setUpDownloads(document.querySelector('#downloads'), {
  baseName: () => `torvik-${shapeName(torvik.moduleFacts.shapes, state.Type).toLowerCase().replace(/[^a-z0-9]+/g, '-')}-${state.Count}${state.Mate ? `-mate-${state.Mate}` : ''}`,
  fileBytes: (format) => torvik.fileBytes(format),
  settingsText: () => torvik.settingsFileText(state),
});

showState(form, state);
rebuild();
// The URL now holds the state; the notices say what of the old query it did not take.
showNotices(fromQuery.notices.map((text) => `warning: ${text}`));
page.ready = true;

