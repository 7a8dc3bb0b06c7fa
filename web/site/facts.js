// SPDX-License-Identifier: MIT
// The facts beside the view, from the report the WebAssembly entry makes.

function formatNumber(value, digits) {
  return value === null ? '?' : value.toLocaleString('en-US', {
    minimumFractionDigits: digits, maximumFractionDigits: digits,
  });
}

export function showFacts(panel, report) {
  const state = panel.querySelector('#closed-state');
  const facts = panel.querySelector('#facts');
  const warnings = panel.querySelector('#warnings');
  facts.replaceChildren();
  warnings.replaceChildren();
  if (report.error) {
    state.textContent = `No mesh: ${report.error}`;
    state.className = 'open';
    return;
  }
  if (report.triangles === 0) {
    state.textContent = 'Empty: no surface to show or write';
    state.className = 'open';
  } else if (report.writable === false) {
    state.textContent = 'Cannot be written as a mesh file';
    state.className = 'open';
  } else if (report.closed) {
    state.textContent = 'Closed: a solid, ready to print';
    state.className = 'closed';
  } else {
    state.textContent = `Open: ${report.openReason}`;
    state.className = 'open';
  }
  const advice = panel.querySelector('#advice');
  advice.textContent = report.advice;
  advice.hidden = report.advice === '';
  const header = report.header;
  const [x, y, z] = report.size;
  const rows = [
    ['Vertices', report.vertices.toLocaleString('en-US')],
    ['Triangles', report.triangles.toLocaleString('en-US')],
    ['Volume', `${formatNumber(report.volume / 1000, 3)} cm³${report.closed ? '' : ' (open surface)'}`],
    ['Size', `${formatNumber(x, 2)} × ${formatNumber(y, 2)} × ${formatNumber(z, 2)} mm`],
    ['Grid', `${header.rowCount} rows × ${header.columnCount} columns`],
    ['Header', header.line],
  ];
  for (const [term, value] of rows) {
    const dt = document.createElement('dt');
    dt.textContent = term;
    const dd = document.createElement('dd');
    dd.textContent = value;
    dd.dataset.fact = term.toLowerCase();
    facts.append(dt, dd);
  }
  for (const text of report.warnings) {
    const item = document.createElement('li');
    item.textContent = `warning: ${text}`;
    warnings.append(item);
  }
}

// What the module read from a dropped file, key by key.
export function showDropped(panel, fileName, report) {
  const box = panel.querySelector('#dropped');
  panel.querySelector('#dropped-name').textContent = fileName;
  const body = box.querySelector('tbody');
  body.replaceChildren();
  for (const setting of report.settings) {
    const row = document.createElement('tr');
    for (const text of [setting.key, setting.text ?? '(not set)', String(setting.value)]) {
      const cell = document.createElement('td');
      cell.textContent = text;
      row.append(cell);
    }
    body.append(row);
  }
  box.hidden = false;
}

export function hideDropped(panel) {
  panel.querySelector('#dropped').hidden = true;
}

// The pair's facts under the wheel's, or why the mate cannot be made; nothing without
// a mate. The facts are the lines torvik --mate --info prints about the pair (the
// report's "info"), each its term and its text.
export function showPair(panel, report) {
  const box = panel.querySelector('#pair');
  const refusal = panel.querySelector('#pair-refusal');
  const list = panel.querySelector('#pair-facts');
  list.replaceChildren();
  const pair = report.pair ?? null;
  box.hidden = pair === null;
  if (pair === null) return;
  refusal.hidden = pair.refusal === undefined;
  refusal.textContent = pair.refusal === undefined ? '' : `No mate: ${pair.refusal}`;
  if (pair.refusal !== undefined) return;
  for (const line of pair.info.split('\n').filter((text) => text !== '')) {
    const [, term, value] = /^(\S+)\s+(.*)$/.exec(line) ?? [null, line, ''];
    const dt = document.createElement('dt');
    dt.textContent = term;
    const dd = document.createElement('dd');
    dd.textContent = value;
    dd.dataset.fact = term;
    list.append(dt, dd);
  }
}
