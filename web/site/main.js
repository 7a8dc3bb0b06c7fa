// The configurator page: the state, the WebAssembly module and the parts of the page
// wired together. Every change rebuilds at once: settings file, module call, mesh,
// upload to the view.
import { loadTorvik } from './bridge.js';
import { setUpControls, showState } from './controls.js';
import { setUpDownloads } from './downloads.js';
import { hideDropped, showDropped, showFacts } from './facts.js';
import {
  queryFromState, setField, settingsFileText, shapeName, stateFromQuery,
} from './state.js';
import { createView } from './view.js';

const form = document.querySelector('#controls');
const factsPanel = document.querySelector('#facts-panel');
const rebuildTime = document.querySelector('#rebuild-time');
const encoder = new TextEncoder();

// What the tests and the benchmark read: the state, the last report and how long
// each rebuild took in milliseconds: `module` from the settings file's bytes to the
// mesh (the WebAssembly call: module, mesh library, facts), `total` until the new
// mesh is uploaded and drawn.
const page = { ready: false, state: null, report: null, rebuilds: [] };
window.torvikPage = page;

const torvik = await loadTorvik();
const view = createView(document.querySelector('#view'));
page.sampleView = () => view.sample();
const state = stateFromQuery(window.location.search);
page.state = state;

function keepUrl() {
  window.history.replaceState(null, '', queryFromState(state));
}

function generate(bytes) {
  const start = performance.now();
  const result = torvik.generate(bytes, state.TipRadius);
  const generated = performance.now();
  // What the host makes no file of (points not finite or beyond floats) is not drawn.
  const drawable = result.report.writable !== false;
  view.show(drawable ? result.positions : new Float32Array(0), drawable ? result.indices : new Uint32Array(0));
  for (const button of document.querySelectorAll('#downloads button:not([data-format=ini])')) {
    button.disabled = !drawable;
  }
  const milliseconds = performance.now() - start;
  page.rebuilds.push({ module: generated - start, total: milliseconds });
  page.report = result.report;
  rebuildTime.textContent = `rebuilt in ${milliseconds.toFixed(1)} ms`;
  showFacts(factsPanel, result.report);
  return result.report;
}

function rebuild() {
  hideDropped(factsPanel);
  generate(encoder.encode(settingsFileText(state)));
  keepUrl();
}

// A settings file from the user: the module reads it as it would read it from disk,
// and the controls take on what it read.
async function readSettingsFile(file) {
  const report = generate(new Uint8Array(await file.arrayBuffer()));
  if (report.settings) {
    for (const setting of report.settings) state[setting.key] = setting.value;
    showState(form, state);
    keepUrl();
    showDropped(factsPanel, file.name, report);
  }
}

setUpControls(form, (key, text) => {
  if (!setField(state, key, text)) return false;
  rebuild();
  return true;
});
form.addEventListener('submit', (event) => event.preventDefault());
form.querySelector('#settings-file').addEventListener('change', (event) => {
  const [file] = event.target.files;
  if (file) readSettingsFile(file);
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
setUpDownloads(document.querySelector('#downloads'), {
  baseName: () => `torvik-${shapeName(state.Type).toLowerCase().replace(/[^a-z0-9]+/g, '-')}-${state.Count}`,
  fileBytes: (format) => torvik.fileBytes(format),
  settingsText: () => settingsFileText(state),
});

showState(form, state);
rebuild();
page.ready = true;

