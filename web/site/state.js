// SPDX-License-Identifier: MIT
// The page's one state: the six settings, the files' tip radius and face width, and
// the mate's tooth count (0: none). The URL's query mirrors it, with the settings keys
// as parameter names, so a link opens the same wheel or pair; the settings file for
// the module is made from it (by the bridge, as every host writes it).

export const kDefaults = Object.freeze({
  AspectRate: 1, Type: 4, Count: 24, Depth: 20, Crystal: 0, BigHole: 1, TipRadius: 50, Width: 0, Mate: 0,
});

// A value for the page's own `key` from a text, or undefined when it is not one:
// TipRadius a positive number, Width a number of 0 or more, Mate a whole number of 0
// or more (within 32 bits).
function parseValue(key, text) {
  if (text === null || text.trim() === '') return undefined;
  const number = Number(text);
  if (!Number.isFinite(number)) return undefined;
  if (key === 'Mate' && !(Number.isInteger(number) && number <= 2147483647)) return undefined;
  if (key === 'TipRadius' && !(number > 0)) return undefined;
  if ((key === 'Width' || key === 'Mate') && !(number >= 0)) return undefined;
  return number + 0;  // -0 as 0
}

// The page's own rules for its keys, worded as torvik's for --scale, and its readings:
// an empty width or mate is none.
const kPageKeys = {
  TipRadius: { why: 'not a positive number of millimetres' },
  Width: { why: 'not a number of millimetres above 0, or 0 for the module\'s proportions', empty: 0 },
  Mate: { why: 'not a number of teeth: a whole number, 0 for none', empty: 0 },
};

function pageValue(key, text) {
  if (text.trim() === '' && kPageKeys[key].empty !== undefined) return kPageKeys[key].empty;
  return parseValue(key, text);
}

// The state the query holds, and a notice for each text in it the page does not read
// as written. The six settings are read as torvik reads `--set KEY=TEXT`, by
// `readValue(key, text)` (the module's rules, through the WebAssembly entry): a text
// the module does not read gets the module's default and the host's warning for it.
// The page's own keys keep the page's defaults when their texts break its rules:
// TipRadius a positive number, Width a number of 0 or more (empty: 0), Mate a whole
// number of 0 or more (empty: 0), as torvik's --scale, --width and --mate. Names match in any case, as torvik's keys do; a later repeat wins, as a
// later --set does; a name the page does not have is named too. A key the query does
// not hold has the page's default, without a notice.
export function stateFromQuery(search, readValue) {
  const texts = new Map();
  const notices = [];
  for (const [name, text] of new URLSearchParams(search)) {
    if (name === '') continue;
    texts.set(name.toLowerCase(), { name, text });
  }
  const state = { ...kDefaults };
  for (const { name, text } of texts.values()) {
    const pageKey = Object.keys(kPageKeys).find((key) => key.toLowerCase() === name.toLowerCase());
    if (pageKey) {
      const value = pageValue(pageKey, text);
      if (value !== undefined) {
        state[pageKey] = value;
      } else {
        notices.push(`${pageKey}: the text "${text}" is not read (${kPageKeys[pageKey].why}); the page uses its default ${kDefaults[pageKey]}`);
      }
      continue;
    }
    const reading = readValue(name, text);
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
  return '?' + query.toString();
}

// Updates one field from a control's text; returns false when the text is no value.
// A setting takes what the module reads from the text (`readValue`, as for the query),
// and only a text it reads as written; the page's own keys follow the page's rules.
export function setField(state, key, text, readValue) {
  if (key in kPageKeys) {
    const value = pageValue(key, String(text));
    if (value === undefined) return false;
    state[key] = value;
    return true;
  }
  const reading = readValue(key, String(text));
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
