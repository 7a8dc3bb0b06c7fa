// SPDX-License-Identifier: MIT
// The page's one state: the six settings, the files' tip radius and face width, the
// mate's tooth count (0: none), the pair's fit, its clearance and backlash in mm, and
// the outlines' kerf (0: the parts themselves). The URL's query mirrors it, with the
// settings keys as parameter names, so a link opens the same wheel or pair; the settings
// file for the module is made from it (by the bridge, as every host writes it).

export const kDefaults = Object.freeze({
  AspectRate: 1, Type: 4, Count: 24, Depth: 20, Crystal: 0, BigHole: 1, TipRadius: 50, Width: 0, Mate: 0,
  Clearance: 0, Backlash: 0, Kerf: 0,
});

// The shaft bores (torvik's --bore and --mate-bore): texts the bore grammar judges when
// the wheel is made, which then says why one cannot be. The state, and so the query,
// holds them only while they are set, so that a link without a bore stays as it was.
const kBoreKeys = Object.freeze({ bore: 'Bore', matebore: 'MateBore' });

function setBore(state, key, text) {
  if (text === '') delete state[key];
  else state[key] = text;
}

// The state the query holds, and a notice for each text in it the page does not read
// as written. The six settings are read as torvik reads `--set KEY=TEXT`, by
// `torvik.readValue(key, text)` (the module's rules, through the WebAssembly entry): a
// text the module does not read gets the module's default and the host's warning for
// it. The page's own keys are read by `torvik.readPageField(key, text)`, torvik's rules
// for --scale, --width, --mate, --clearance, --backlash and --kerf (an empty or 0 Width
// or Mate is none, an empty Clearance, Backlash or Kerf 0), and keep the
// page's defaults when their texts break them. Names match in any case, as torvik's
// keys do; a later repeat wins, as a later --set does; a name the page does not have is
// named too. A key the query does not hold has the page's default, without a notice.
export function stateFromQuery(search, torvik) {
  const texts = new Map();
  const notices = [];
  for (const [name, text] of new URLSearchParams(search)) {
    if (name === '') continue;
    texts.set(name.toLowerCase(), { name, text });
  }
  const state = { ...kDefaults };
  for (const { name, text } of texts.values()) {
    const boreKey = kBoreKeys[name.toLowerCase()];
    if (boreKey !== undefined) {
      setBore(state, boreKey, text.trim());
      continue;
    }
    const field = torvik.readPageField(name, text);
    if (field.key !== null) {
      if (field.read) {
        state[field.key] = field.value;
      } else {
        notices.push(`${field.key}: the text "${text}" is not read (not ${field.rule}); the page uses its default ${kDefaults[field.key]}`);
      }
      continue;
    }
    const reading = torvik.readValue(name, text);
    if (reading.key === null) {
      notices.push(`unknown setting ${name} ignored (the page reads ${Object.keys(kDefaults).join(', ')})`);
      continue;
    }
    state[reading.key] = reading.value;
    if (!reading.read) notices.push(reading.warning);
  }
  return { state, notices };
}

export function queryFromState(state) {
  const query = new URLSearchParams();
  for (const key of Object.keys(kDefaults)) query.set(key, String(state[key]));
  for (const key of Object.values(kBoreKeys)) {
    if (state[key] !== undefined) query.set(key, state[key]);
  }
  return '?' + query.toString();
}

// Updates one field from a control's text; returns false when the text is no value.
// A setting takes what the module reads from the text (`torvik.readValue`, as for the
// query), and only a text it reads as written; the page's own keys follow torvik's
// rules for its options (`torvik.readPageField`).
export function setField(state, key, text, torvik) {
  const boreKey = kBoreKeys[String(key).toLowerCase()];
  if (boreKey !== undefined) {
    setBore(state, boreKey, String(text).trim());
    return true;
  }
  const field = torvik.readPageField(key, String(text));
  if (field.key !== null) {
    if (!field.read) return false;
    state[field.key] = field.value;
    return true;
  }
  const reading = torvik.readValue(key, String(text));
  if (reading.key === null || !reading.read) return false;
  state[reading.key] = reading.value;
  return true;
}

// The name of the shape of `type` from the module's names (`shapes`, [{ type, name }]),
// or "Type N" for one that is no profile.
export function shapeName(shapes, type) {
  const shape = shapes.find((s) => s.type === type);
  return shape ? shape.name : `Type ${type}`;
}
