// SPDX-License-Identifier: MIT
// The controls: one per setting, each showing the state and reporting a change.

const kSliderKeys = ['Count', 'Depth', 'TipRadius', 'Width', 'Mate',
  // The pair's fit.
  'Clearance', 'Backlash',
  // The outlines' kerf.
  'Kerf'];
// The bores' text fields: a change (on leaving the field, or Enter) rebuilds.
const kBoreKeys = ['Bore', 'MateBore'];

// Builds the shape and grid choices and the depth slider from what the module says of
// itself (`moduleFacts`: its shapes' names, its grids, its Depth units) and wires every
// control; `onChange(key, text)` is called as a control moves (sliders on every step)
// and says whether it took the text; a number field it did not take is marked invalid.
export function setUpControls(form, moduleFacts, onChange) {
  const choices = form.querySelector('#type-choices');
  for (const shape of moduleFacts.shapes) {
    const label = document.createElement('label');
    const input = document.createElement('input');
    input.type = 'radio';
    input.name = 'Type';
    input.value = String(shape.type);
    const picture = document.createElement('img');
    picture.src = `shapes/type-${shape.type}-${shape.name.replace(/ /g, '-')}.png`;
    picture.alt = '';
    picture.width = 72;
    picture.height = 54;
    const caption = document.createElement('span');
    caption.textContent = `${shape.type} ${shape.name.replace(/^./, (first) => first.toUpperCase())}`;
    label.append(input, picture, caption);
    choices.append(label);
  }
  for (const grid of moduleFacts.grids) {
    const caption = form.querySelector(`[data-grid="${grid.aspectRate}"]`);
    caption.textContent = `${grid.rows} rows \u00d7 ${grid.columns} columns`;
  }
  // Depth 0 to one whole module unit, a little past where the roots reach the axis.
  const depthUnits = moduleFacts.geometry.depthUnits;
  form.querySelector('#Depth-range').max = String(depthUnits);
  form.querySelector('#depth-units').textContent = String(depthUnits);

  for (const radio of form.querySelectorAll('input[type=radio]')) {
    radio.addEventListener('change', () => onChange(radio.name, radio.value));
  }
  for (const key of kSliderKeys) {
    const range = form.querySelector(`#${key}-range`);
    const number = form.querySelector(`#${key}`);
    range.addEventListener('input', () => {
      number.value = range.value;
      onChange(key, range.value);
    });
    number.addEventListener('input', () => {
      const taken = onChange(key, number.value);
      number.setAttribute('aria-invalid', taken ? 'false' : 'true');
      if (taken) range.value = number.value;
    });
  }
  for (const key of ['Crystal', 'BigHole']) {
    const box = form.querySelector(`#${key}`);
    box.addEventListener('change', () => onChange(key, box.checked ? '1' : '0'));
  }
  for (const key of kBoreKeys) {
    const field = form.querySelector(`#${key}`);
    field.addEventListener('change', () => onChange(key, field.value));
  }
}

// Shows `state` in the controls, leaving the one being edited alone.
export function showState(form, state) {
  for (const radio of form.querySelectorAll('input[type=radio]')) {
    radio.checked = Number(radio.value) === (radio.name === 'AspectRate' ? (state.AspectRate === 1 ? 1 : 0) : state[radio.name]);
  }
  for (const key of kSliderKeys) {
    const number = form.querySelector(`#${key}`);
    const range = form.querySelector(`#${key}-range`);
    if (document.activeElement !== number) {
      number.value = String(state[key]);
      number.removeAttribute('aria-invalid');
    }
    if (document.activeElement !== range) range.value = String(state[key]);
  }
  for (const key of kBoreKeys) {
    const field = form.querySelector(`#${key}`);
    if (document.activeElement !== field) field.value = state[key] ?? '';
  }
  form.querySelector('#Crystal').checked = state.Crystal !== 0;
  form.querySelector('#BigHole').checked = state.BigHole !== 0;
}
