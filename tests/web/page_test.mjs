// SPDX-License-Identifier: MIT
// The configurator page in a real browser: Debian's Chromium, headless, on the built
// site. The downloads are compared byte for byte with what the command line writes
// for the same settings.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { kTorvik, startBrowser } from './browser.mjs';

let browser;
let work;

before(async () => {
  browser = await startBrowser();
  work = mkdtempSync(join(tmpdir(), 'torvik-web-test-'));
});

after(async () => {
  await browser?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

const kSettingKeys = ['AspectRate', 'Type', 'Count', 'Depth', 'Crystal', 'BigHole'];

function queryOf(settings) {
  return '?' + new URLSearchParams(Object.entries(settings).map(([k, v]) => [k, String(v)])).toString();
}

async function facts(page) {
  return page.locator('#facts-panel').innerText();
}

// The drawn picture's box on the view's canvas, in shares of the canvas's width and
// height (0 at the left and top edges): the pixels of a frame that are not the
// background, read back at up to 480 pixels across.
async function drawnBox(page) {
  return page.evaluate(() => {
    const canvas = document.querySelector('#view canvas');
    const width = Math.min(canvas.width, 480);
    const height = Math.round((width * canvas.height) / canvas.width);
    const { drawn } = window.torvikPage.sampleView(width, height);
    let [left, right, top, bottom] = [width, 0, height, 0];
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        if (!drawn[y * width + x]) continue;
        [left, right, top, bottom] = [Math.min(left, x), Math.max(right, x + 1), Math.min(top, y), Math.max(bottom, y + 1)];
      }
    }
    return { left: left / width, right: right / width, top: top / height, bottom: bottom / height };
  });
}

// The view frames what it shows: all of it inside the canvas with a margin, most of
// the canvas's width or height filled, and the middle of the picture at the middle of
// the canvas. The wheel's axis stands upright through the view's centre, so a lone
// wheel is centred left to right within its teeth (`across`); perspective moves the
// rest a little up or down, and a pair's nearer mate a little to the side.
function assertFramed(box, { across = 0.02, label = '' } = {}) {
  const f = (value) => value.toFixed(3);
  const where = `${label}: drawn over x ${f(box.left)} .. ${f(box.right)}, y ${f(box.top)} .. ${f(box.bottom)} of the canvas`;
  const kMargin = 0.03;
  assert.ok(box.left >= kMargin && box.right <= 1 - kMargin && box.top >= kMargin && box.bottom <= 1 - kMargin,
    `${where}: cut off at the canvas's edge`);
  assert.ok(Math.max(box.right - box.left, box.bottom - box.top) >= 0.72, `${where}: too small in the view`);
  assert.ok(Math.abs((box.left + box.right) / 2 - 0.5) <= across, `${where}: off the middle left to right`);
  assert.ok(Math.abs((box.top + box.bottom) / 2 - 0.5) <= 0.05, `${where}: off the middle up or down`);
}

describe('loading', () => {
  test('the page loads with no console error or failed request, and the view frames the wheel', async () => {
    const { page, problems } = await browser.openPage();
    assertFramed(await drawnBox(page), { label: 'the first wheel' });
    assert.match(await page.locator('#closed-state').innerText(), /^Closed/);
    await page.close();
    assert.deepEqual(problems, []);
  });

  test('the controls show the module\'s shapes, grids and Depth units, as the module gives them', async () => {
    const { page, problems } = await browser.openPage();
    assert.deepEqual(await page.locator('#type-choices label').allInnerTexts(), [
      '0 Spur disc', '1 Helical disc', '2 Herringbone disc', '3 Spur ring',
      '4 Helical ring', '5 Herringbone ring', '6 Toothed band', '7 Toothed wire']);
    assert.deepEqual(await page.locator('.grid-choices [data-grid]').allInnerTexts(),
      ['129 rows \u00d7 9 columns', '65 rows \u00d7 17 columns']);
    assert.equal(await page.locator('#Depth-range').getAttribute('max'), '127');
    assert.match(await page.locator('label[for=Depth]').innerText(), /1\/127 of/);
    // Every shape's picture is found from its name, and decodes.
    assert.deepEqual(await page.locator('#type-choices img').evaluateAll((pictures) => Promise.all(
      pictures.map((picture) => picture.decode().then(() => picture.naturalWidth > 0, () => false)))),
    Array(8).fill(true));
    await page.close();
    assert.deepEqual(problems, []);
  });

  test('the page fits a phone screen without sideways scrolling', async () => {
    const phone = await browser.browser.newContext({ viewport: { width: 375, height: 740 }, deviceScaleFactor: 2 });
    const { page, problems } = await browser.openPage('', { context: phone });
    const widths = await page.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
    assert.ok(widths[0] <= widths[1], `the page is ${widths[0]} px wide on a ${widths[1]} px screen`);
    assertFramed(await drawnBox(page), { label: 'on a phone' });
    await phone.close();
    assert.deepEqual(problems, []);
  });

  // Shapes of other proportions, and pairs, whose box the view fits to both wheels.
  const kFramed = [
    { query: '?Type=0&Count=8', label: 'a disc of few teeth' },
    { query: '?Type=6', label: 'the band, lower than wide' },
    { query: '?Type=3&Width=200', label: 'a ring taller than wide' },
    { query: '?Mate=16', label: 'a pair', across: 0.06 },
    { query: '?Type=0&Count=12&Mate=30', label: 'a pair with a larger mate', across: 0.06 },
  ];
  test('the view frames every shape and pair it opens with', async () => {
    for (const c of kFramed) {
      const { page, problems } = await browser.openPage(c.query);
      assertFramed(await drawnBox(page), { across: c.across, label: `${c.label} (${c.query})` });
      await page.close();
      assert.deepEqual(problems, []);
    }
  });
});

describe('facts', () => {
  // Surfaces that are open, empty or cannot be written: the page says why and what to
  // change, in the host's words, and neither draws nor offers what the host does not
  // write.
  const kCases = [
    { query: '?AspectRate=0&Type=4&Count=24', advice: /^the wheel is open: .*at most 16 teeth$/, drawn: true },
    { query: '?Type=3&Depth=1e300', advice: /^the wheel is open: Depth 1e\+300 puts the tooth roots on the axis/, drawn: true },
    { query: '?Count=0', advice: /^the surface is empty: Count 0 makes no teeth/, drawn: false, state: /^Empty/ },
    { query: '?Type=12', advice: /^the surface is empty: Type 12 is no profile/, drawn: false, state: /^Empty/ },
    { query: '?Depth=-1e300', advice: /^the grid does not fit single-precision floats: .*Depth -1e\+300 is too deep$/, drawn: false, state: /^Cannot be written/ },
    { query: '?TipRadius=1e39', advice: /^the grid does not fit single-precision floats: .*too large$/, drawn: false, state: /^Cannot be written/ },
    // Too small for a file's floats to keep the solid, as torvik refuses it, naming the field.
    { query: '?TipRadius=1e-44', advice: /^the tip radius of 1e-44 mm is too small for a file's floats to keep the solid: .*; use a TipRadius from \S+ to \S+ mm$/, drawn: false, state: /^Cannot be written/ },
    { query: '?Width=1e-308', advice: /^the width of 1e-308 mm is too small for a file's floats to keep the solid: .*; use a Width from \S+ to \S+ mm$/, drawn: false, state: /^Cannot be written/ },
  ];
  for (const c of kCases) {
    test(`${c.query} is explained`, async () => {
      const { page, problems } = await browser.openPage(c.query);
      assert.match(await page.locator('#advice').innerText(), c.advice);
      assert.match(await page.locator('#closed-state').innerText(), c.state ?? /^Open/);
      const view = await page.evaluate(() => window.torvikPage.sampleView());
      assert.equal(view.covered > 0.02, c.drawn, `${(view.covered * 100).toFixed(1)}% of the view covered`);
      // torvik refuses these too (and exits 1): no file to download.
      assert.equal(await page.locator('#downloads button[data-format=stl]').isDisabled(), !c.drawn);
      await page.close();
      assert.deepEqual(problems, []);
    });
  }
});

describe('controls', () => {
  // Each row moves one control, the way a user does it, from the same start.
  const kStart = { AspectRate: 1, Type: 4, Count: 24, Depth: 20, Crystal: 0, BigHole: 1, TipRadius: 50, Width: 0, Mate: 0, Clearance: 0, Backlash: 0, Kerf: 0 };
  const kMoves = [
    { name: 'a shape picture', expect: { Type: 0 }, act: (page) => page.locator('input[name=Type][value="0"]').check({ force: true }) },
    { name: 'the shape by keyboard', expect: { Type: 5 },
      act: async (page) => { await page.locator('input[name=Type][value="4"]').focus(); await page.keyboard.press('ArrowRight'); } },
    { name: 'the other grid', expect: { AspectRate: 0 }, act: (page) => page.locator('input[name=AspectRate][value="0"]').check() },
    { name: 'the teeth slider by keyboard', expect: { Count: 26 },
      act: async (page) => { await page.locator('#Count-range').focus(); await page.keyboard.press('ArrowRight'); await page.keyboard.press('ArrowRight'); } },
    { name: 'the teeth number', expect: { Count: 12 }, act: (page) => page.locator('#Count').fill('12') },
    { name: 'the depth slider', expect: { Depth: 40 }, act: (page) => page.locator('#Depth-range').fill('40') },
    { name: 'the depth number', expect: { Depth: 7.25 }, act: (page) => page.locator('#Depth').fill('7.25') },
    { name: 'faceted', expect: { Crystal: 1 }, act: (page) => page.locator('#Crystal').check() },
    { name: 'the big bore, by keyboard', expect: { BigHole: 0 },
      act: async (page) => { await page.locator('#BigHole').focus(); await page.keyboard.press('Space'); } },
    { name: 'the tip radius', expect: { TipRadius: 80 }, act: (page) => page.locator('#TipRadius').fill('80') },
    { name: 'the face width', expect: { Width: 40 }, act: (page) => page.locator('#Width').fill('40') },
    { name: 'the mate number', expect: { Mate: 16 }, act: (page) => page.locator('#Mate').fill('16') },
    { name: 'the mate slider', expect: { Mate: 12 }, act: (page) => page.locator('#Mate-range').fill('12') },
  ];
  // The fit moves a pair's mate out: from a pair.
  const kFitMoves = [
    { name: 'the clearance number', expect: { Clearance: 0.25 }, act: (page) => page.locator('#Clearance').fill('0.25') },
    { name: 'the backlash slider', expect: { Backlash: 0.4 }, act: (page) => page.locator('#Backlash-range').fill('0.4') },
  ];
  for (const move of kFitMoves) kMoves.push({ ...move, start: { Mate: 16 } });

  for (const move of kMoves) {
    test(`${move.name} changes the view, the facts and the URL, and the URL restores them`, async () => {
      const start = { ...kStart, ...move.start };
      const { page, problems } = await browser.openPage(queryOf(start));
      const viewBefore = await page.evaluate(() => window.torvikPage.sampleView());
      const factsBefore = await facts(page);
      await move.act(page);
      const state = await page.evaluate(() => ({ ...window.torvikPage.state }));
      assert.deepEqual(state, { ...start, ...move.expect });
      const viewAfter = await page.evaluate(() => window.torvikPage.sampleView());
      assert.notDeepEqual(viewAfter.levels, viewBefore.levels, 'the view did not change');
      const factsAfter = await facts(page);
      assert.notEqual(factsAfter, factsBefore, 'the facts did not change');

      const url = new URL(page.url());
      for (const [key, value] of Object.entries(state)) assert.equal(url.searchParams.get(key), String(value), key);
      const restored = await browser.openPage(url.search);
      assert.deepEqual(await restored.page.evaluate(() => ({ ...window.torvikPage.state })), state);
      assert.equal(await facts(restored.page), factsAfter);
      await restored.page.close();
      await page.close();
      assert.deepEqual([...problems, ...restored.problems], []);
    });
  }
});

test('a number field with no value in it leaves the wheel as it was and is marked', async () => {
  const { page, problems } = await browser.openPage('?Count=24');
  // Texts the module does not read as written (an integer has no exponent), and the
  // page's own keys' texts its rules refuse.
  const kRefused = [['#Count', '12.5'], ['#Count', '1e1'], ['#Count', ''], ['#Depth', ''],
    ['#TipRadius', '-3'], ['#Width', '-1'], ['#Mate', '2.5'], ['#Kerf', '-0.1']];
  for (const [field, text] of kRefused) {
    await page.locator(field).fill(text);
    assert.equal(await page.locator(field).getAttribute('aria-invalid'), 'true', `${field} ${text}`);
  }
  const state = await page.evaluate(() => ({ ...window.torvikPage.state }));
  assert.equal(state.Count, 24);
  assert.equal(state.Depth, 20);
  assert.equal(state.TipRadius, 50);
  assert.equal(await page.evaluate(() => window.torvikPage.rebuilds.length), 1);
  await page.close();
  assert.deepEqual(problems, []);
});

// What torvik writes for `settings` and a tip radius, one file per extension.
// `parts` adds a face width and a mate ({ width, mate }) as --width and --mate.
function partsArguments(parts = {}) {
  return [...(parts.width ? ['--width', String(parts.width)] : []), ...(parts.mate ? ['--mate', String(parts.mate)] : []),
    ...(parts.clearance ? ['--clearance', String(parts.clearance)] : []),
    ...(parts.backlash ? ['--backlash', String(parts.backlash)] : []),
    ...(parts.bore ? ['--bore', parts.bore] : []), ...(parts.mateBore ? ['--mate-bore', parts.mateBore] : []),
    ...(parts.kerf ? ['--kerf', String(parts.kerf)] : [])];
}

function torvikFiles(name, settings, tipRadius, extensions, parts = {}) {
  const sets = kSettingKeys.filter((key) => key in settings).flatMap((key) => ['--set', `${key}=${settings[key]}`]);
  const outputs = extensions.flatMap((extension) => ['-o', join(work, `${name}.${extension}`)]);
  execFileSync(kTorvik, [...sets, '--scale', String(tipRadius), ...partsArguments(parts), ...outputs], { stdio: 'pipe' });
  return Object.fromEntries(extensions.map((extension) => [extension, readFileSync(join(work, `${name}.${extension}`))]));
}

async function download(page, format) {
  const [file] = await Promise.all([
    page.waitForEvent('download'),
    page.locator(`#downloads button[data-format="${format}"]`).click(),
  ]);
  return readFileSync(await file.path());
}

describe('downloads', () => {
  const kBase = { AspectRate: 1, Type: 4, Count: 24, Depth: 20, Crystal: 0, BigHole: 1 };
  const kCases = [
    // Every type on the fine grid.
    ...[0, 1, 2, 3, 4, 5, 6, 7].map((type) => ({ name: `type-${type}`, settings: { ...kBase, Type: type, Count: 16 } })),
    // The other grid, faceted, the small bore, a fractional depth and tip radius.
    { name: 'coarse-helical-disc', settings: { ...kBase, AspectRate: 0, Type: 1, Count: 12 } },
    { name: 'coarse-herringbone-ring', settings: { ...kBase, AspectRate: 0, Type: 5, Count: 9, Depth: 33.5 } },
    { name: 'faceted-spur-ring', settings: { ...kBase, Type: 3, Crystal: 1, Count: 16 } },
    { name: 'faceted-band-coarse', settings: { ...kBase, AspectRate: 0, Type: 6, Crystal: 1, Count: 8 } },
    { name: 'faceted-open', settings: { ...kBase, Type: 3, Crystal: 1 }, open: true },
    { name: 'small-bore', settings: { ...kBase, BigHole: 0 }, tipRadius: 12.5 },
    // Open: more teeth than the grid closes, on either grid.
    { name: 'open-too-many-teeth', settings: { ...kBase, Count: 40 }, open: true },
    { name: 'open-coarse-grid', settings: { ...kBase, AspectRate: 0, Type: 2, Count: 24 }, open: true },
    // A face width, and pairs (torvik --mate): spur and twisted, of the opposite hand,
    // with and without a width, on both grids, faceted.
    { name: 'width-helical-disc', settings: { ...kBase, Type: 1, Count: 16 }, parts: { width: 25.5 } },
    { name: 'pair-spur-disc', settings: { ...kBase, Type: 0, Count: 24 }, parts: { mate: 16 } },
    { name: 'pair-spur-ring-width', settings: { ...kBase, Type: 3, Count: 32 }, parts: { mate: 12, width: 10 } },
    { name: 'pair-helical-ring-width', settings: { ...kBase, Type: 4, Count: 24 }, parts: { mate: 16, width: 40 } },
    { name: 'pair-herringbone-coarse', settings: { ...kBase, AspectRate: 0, Type: 2, Count: 12 }, parts: { mate: 9 } },
    { name: 'pair-faceted-spur-ring', settings: { ...kBase, Type: 3, Crystal: 1, Count: 16 }, parts: { mate: 10 } },
    // A fit: the mate stands out for a clearance, a backlash or both.
    { name: 'pair-spur-disc-clearance', settings: { ...kBase, Type: 0, Count: 24 }, parts: { mate: 16, clearance: 0.2 } },
    { name: 'pair-helical-ring-fit', settings: { ...kBase, Type: 4, Count: 24 },
      parts: { mate: 16, width: 40, clearance: 0.1, backlash: 0.3 } },
    // Shaft bores (torvik --bore, --mate-bore): through a twisted disc, and through both
    // wheels of a pair.
    { name: 'bored-helical-disc', settings: { ...kBase, Type: 1, Count: 16 }, parts: { bore: '8:key=2x1', width: 20 } },
    { name: 'bored-pair-herringbone', settings: { ...kBase, Type: 2, Count: 24 },
      parts: { mate: 12, bore: '5:flat=4.5', mateBore: 'hex:5.5' } },
    // The outlines as a laser's tool paths (torvik --kerf), of a wheel and of a pair.
    { name: 'kerf-spur-ring', settings: { ...kBase, Type: 3, Count: 16 }, parts: { kerf: 0.15 } },
    { name: 'kerf-pair-spur-ring', settings: { ...kBase, Type: 3, Count: 24 }, parts: { mate: 12, kerf: 0.5 } },
  ];
  const kMeshExtensions = ['stl', '3mf', 'obj', 'ply', 'glb'];
  // The outlines: torvik writes none of an open wheel, and the page offers none.
  const kOutlineExtensions = ['svg', 'dxf'];

  for (const c of kCases) {
    test(`${c.name}: the page's files are torvik's, byte for byte`, async () => {
      const tipRadius = c.tipRadius ?? 50;
      const parts = c.parts ?? {};
      const { page, problems } = await browser.openPage(queryOf({
        ...c.settings, TipRadius: tipRadius, Width: parts.width ?? 0, Mate: parts.mate ?? 0,
        Clearance: parts.clearance ?? 0, Backlash: parts.backlash ?? 0,
        ...(parts.bore ? { Bore: parts.bore } : {}), ...(parts.mateBore ? { MateBore: parts.mateBore } : {}),
        Kerf: parts.kerf ?? 0 }));
      assert.equal(await page.evaluate(() => window.torvikPage.report.closed), !c.open);
      if (parts.mate) assert.equal(await page.evaluate(() => window.torvikPage.report.pair.proven), true);
      const extensions = c.open ? kMeshExtensions : [...kMeshExtensions, ...kOutlineExtensions];
      const expected = torvikFiles(c.name, c.settings, tipRadius, extensions, parts);
      for (const extension of kOutlineExtensions) {
        const button = page.locator(`#downloads button[data-format="${extension}"]`);
        assert.equal(await button.isDisabled(), Boolean(c.open), `${extension} offered: ${!c.open}`);
        if (c.open) assert.match(await button.getAttribute('title'), /^no outline of an open wheel: /);
        // Only a spur wheel's outline is the whole part; the others say what it is.
        else assert.equal(Boolean(await button.getAttribute('title')), ![0, 3].includes(c.settings.Type));
      }
      for (const extension of extensions) {
        const bytes = await download(page, extension);
        assert.ok(bytes.equals(expected[extension]),
          `${extension}: ${bytes.length} bytes from the page, ${expected[extension].length} from torvik`);
      }
      const ini = (await download(page, 'ini')).toString('utf8');
      const fromIni = torvikFilesFromFile(c.name, ini, tipRadius, parts);
      assert.ok(fromIni.equals(expected.stl), 'the settings file makes another wheel');
      await page.close();
      assert.deepEqual(problems, []);
    });
  }
});

// A kerf that no tool path takes: the outline buttons are off and say why, in torvik
// --kerf's words; the meshes are still offered, and a narrower kerf brings the outlines
// back.
test('a kerf too wide for the part turns the outlines off with torvik\'s reason', async () => {
  const settings = { AspectRate: 1, Type: 3, Count: 16, BigHole: 1 };
  const run = spawnSync(kTorvik, [...Object.entries(settings).flatMap(([k, v]) => ['--set', `${k}=${v}`]),
    '--kerf', '60', '-o', join(work, 'kerf-too-wide.svg')], { encoding: 'utf8' });
  assert.equal(run.status, 1);
  const reason = run.stderr.replace(/^torvik: /, '').trim();
  assert.match(reason, /^the kerf of 60 mm closes the bore/);
  const { page, problems } = await browser.openPage(queryOf({ ...settings, Kerf: 60 }));
  for (const extension of ['svg', 'dxf']) {
    const button = page.locator(`#downloads button[data-format="${extension}"]`);
    assert.equal(await button.isDisabled(), true, extension);
    assert.equal(await button.getAttribute('title'), reason);
  }
  assert.equal(await page.locator('#downloads button[data-format="stl"]').isDisabled(), false);
  await page.locator('#Kerf').fill('0.2');
  assert.equal(await page.locator('#downloads button[data-format="svg"]').isDisabled(), false);
  await page.close();
  assert.deepEqual(problems, []);
});

// A width along the axis: the band's section takes it, as torvik --width gives it; the
// round wire takes none, and the page offers no file of it, with torvik's reason.
test('the band takes a width and the wire refuses one, as torvik does', async () => {
  const band = await browser.openPage('?Type=6&Count=16&Width=12.5');
  assert.ok(Math.abs((await band.page.evaluate(() => window.torvikPage.report.size))[2] - 12.5) < 1e-3);
  await band.page.close();
  const run = spawnSync(kTorvik, ['--set', 'Type=7', '--set', 'Count=16', '--width', '30', '-o',
    join(work, 'wire-width.stl')], { encoding: 'utf8' });
  assert.equal(run.status, 1);
  const { page, problems } = await browser.openPage('?Type=7&Count=16&Width=30');
  const report = await page.evaluate(() => window.torvikPage.report);
  assert.equal(report.writable, false);
  assert.equal(report.advice, run.stderr.replace(/^torvik: /, '').trim());
  assert.equal(await page.locator('#downloads button[data-format="stl"]').isDisabled(), true);
  await page.close();
  assert.deepEqual([...band.problems, ...problems], []);
});

// The settings file the page offers: every key, as the hosts' library writes it (Depth
// as the shortest digits and exponent that read back as the page's double), and read
// by torvik as the very wheel the page shows, in a locale whose decimal separator is
// the comma too.
describe('the settings file', () => {
  const ini = (aspectRate, type, count, depth, crystal, bigHole) =>
    `[Setup]\nAspectRate=${aspectRate}\nType=${type}\nCount=${count}\nDepth=${depth}\nCrystal=${crystal}\nBigHole=${bigHole}\n`;
  const kCases = [
    { query: '?AspectRate=1&Type=4&Count=24&Depth=20&Crystal=0&BigHole=1', text: ini(1, 4, 24, '2e1', 0, 1) },
    { query: '?AspectRate=0&Type=7&Count=12&Depth=20.5&Crystal=1&BigHole=0', text: ini(0, 7, 12, '205e-1', 1, 0) },
    // Seventeen digits, where twelve would make another double.
    { query: '?Type=3&Depth=0.30000000000000004', text: ini(1, 3, 24, '30000000000000004e-17', 0, 1) },
    { query: '?Type=0&Depth=0.000125', text: ini(1, 0, 24, '125e-6', 0, 1) },
    { query: '?Type=3&Depth=0', text: ini(1, 3, 24, '0e0', 0, 1) },
    // What the module read, not the text given.
    { query: '?Count=0x10&Crystal=7', text: ini(1, 4, 16, '2e1', 1, 1) },
  ];
  const kCommaLocale = { ...process.env, LC_ALL: 'de_DE.UTF-8' };

  for (const c of kCases) {
    test(`${c.query}: the file holds every key, and torvik reads it as the page's wheel`, async () => {
      const { page, problems } = await browser.openPage(c.query);
      const text = (await download(page, 'ini')).toString('utf8');
      assert.equal(text, c.text);
      const stl = await download(page, 'stl');
      const file = join(work, 'page-settings.ini');
      writeFileSync(file, text);
      for (const env of [process.env, kCommaLocale]) {
        const output = join(work, 'page-settings.stl');
        execFileSync(kTorvik, [file, '--scale', '50', '-o', output], { stdio: 'pipe', env });
        assert.ok(readFileSync(output).equals(stl), `torvik in ${env.LC_ALL ?? 'the usual locale'} makes another wheel`);
      }
      await page.close();
      assert.deepEqual(problems, []);
    });
  }
});

// The C entry on its own, through a module of its own in the page: a format number
// outside the entry's seven (web/web_entry.cpp, TorvikMakeFile) makes no file and
// leaves the last file as it was.
test('the entry makes no file for a format it does not have', async () => {
  const { page, problems } = await browser.openPage();
  const made = await page.evaluate(async () => {
    const { default: createTorvikModule } = await import('./torvik_web.js');
    const { gzip } = await import('./vendor/pako/pako.esm.js');
    const module = await createTorvikModule({ gzip: (bytes, level) => gzip(bytes, { level }) });
    module.FS.writeFile('/tmp/entry-test.ini', '[Setup]\nType=3\nCount=16\n');
    const generated = module.ccall('TorvikGenerate', 'number', ['string', 'number'], ['/tmp/entry-test.ini', 50]);
    const file = () => Array.from(new Uint8Array(module.HEAPU8.buffer, module._TorvikFileData(), 84));
    const sizes = {};
    for (const format of [0, 1, 2, 3, 4, 5, 6]) sizes[format] = module._TorvikMakeFile(format);
    module._TorvikMakeFile(0);
    const stl = file();
    for (const format of [-1, 7, 8, -2147483648, 2147483647]) sizes[format] = module._TorvikMakeFile(format);
    return { generated, sizes, stlKept: JSON.stringify(file()) === JSON.stringify(stl) };
  });
  assert.equal(made.generated, 1);
  for (const format of [0, 1, 2, 3, 4, 5, 6]) assert.ok(made.sizes[format] > 0, `format ${format} made no file`);
  for (const format of [-1, 7, 8, -2147483648, 2147483647]) {
    assert.equal(made.sizes[format], 0, `format ${format} made a file of ${made.sizes[format]} bytes`);
  }
  assert.ok(made.stlKept, 'a format the entry does not have replaced the last file');
  await page.close();
  assert.deepEqual(problems, []);
});

// What torvik writes as STL for a settings file's text.
function torvikFilesFromFile(name, text, tipRadius, parts = {}) {
  const file = join(work, `${name}-page.ini`);
  writeFileSync(file, text);
  const output = join(work, `${name}-from-ini.stl`);
  execFileSync(kTorvik, [file, '--scale', String(tipRadius), ...partsArguments(parts), '-o', output], { stdio: 'pipe' });
  return readFileSync(output);
}

describe('settings files', () => {
  async function drop(page, name, text) {
    const transfer = await page.evaluateHandle(([fileName, content]) => {
      const data = new DataTransfer();
      data.items.add(new File([content], fileName, { type: 'text/plain' }));
      return data;
    }, [name, text]);
    await page.dispatchEvent('body', 'drop', { dataTransfer: transfer });
    await page.locator('#dropped').waitFor({ state: 'visible' });
  }

  // The warnings torvik prints for a settings file, without its "torvik: " lead.
  function torvikWarnings(name, text) {
    const file = join(work, name);
    writeFileSync(file, text);
    const run = spawnSync(kTorvik, [file, '-o', join(work, `${name}.stl`)], { encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
    return run.stderr.split('\n').filter((line) => line.startsWith('torvik: warning: '))
      .map((line) => line.slice('torvik: '.length));
  }

  test('a dropped file shows what the module reads from it, and the same mesh as torvik', async () => {
    const text = '[Setup]\r\nAspectRate=$1\r\nType=5\r\nCount=abc\r\nDepth=1,5\r\nCrystal=yes\r\n';
    const { page, problems } = await browser.openPage();
    await drop(page, 'hand-written.ini', text);
    const rows = await page.locator('#dropped-table tbody tr').allInnerTexts();
    assert.deepEqual(rows.map((row) => row.split('\t')), [
      ['AspectRate', '$1', '1'],
      ['Type', '5', '5'],
      ['Count', 'abc', '32'],  // not an integer: the default
      ['Depth', '1,5', '20'],  // the page's separator is the point
      ['Crystal', 'yes', '0'],
      ['BigHole', '(not set)', '0'],  // a freshly loaded module's
    ]);
    const state = await page.evaluate(() => ({ ...window.torvikPage.state }));
    assert.deepEqual(state, { AspectRate: 1, Type: 5, Count: 32, Depth: 20, Crystal: 0, BigHole: 0, TipRadius: 50, Width: 0, Mate: 0, Clearance: 0, Backlash: 0, Kerf: 0 });
    const file = join(work, 'hand-written.ini');
    writeFileSync(file, text);
    execFileSync(kTorvik, [file, '-o', join(work, 'hand-written.stl')], { stdio: 'pipe' });
    assert.ok((await download(page, 'stl')).equals(readFileSync(join(work, 'hand-written.stl'))));
    await page.close();
    assert.deepEqual(problems, []);
  });

  test('a dropped file with bad values shows the host warnings, as torvik prints them', async () => {
    const text = '[Setup]\nType=4\nCount=twelve\nDepth=2,5\nBigHole=yes\n';
    const { page, problems } = await browser.openPage();
    await drop(page, 'bad-values.ini', text);
    const shown = await page.locator('#warnings li').allInnerTexts();
    assert.deepEqual(shown, [
      'warning: Count: the text "twelve" is not read (not an integer: decimal digits, or hexadecimal digits after 0x, $ or x); the module uses its default 32',
      'warning: Depth: the text "2,5" is not read (\',\' is not the decimal separator: the module reads \'.\', the separator of the locale it was loaded in); the module uses its default 20.0',
      'warning: BigHole: the text "yes" is not read (a flag is a number (0 for off, any other integer for on), not a word); the module uses its default 0',
    ]);
    // torvik warns of the same texts, then gives the advice the page shows beside the facts.
    const advice = await page.locator('#advice').innerText();
    assert.match(advice, /^the wheel is open: /);
    assert.deepEqual([...shown, `warning: ${advice}`], torvikWarnings('bad-values.ini', text));
    await page.close();
    assert.deepEqual(problems, []);
  });
});

// What the page takes from its URL's query: the six settings as torvik reads
// `--set KEY=TEXT` (the module's rules, through the WebAssembly entry), the tip radius,
// width and mate as torvik reads --scale, --width and --mate. A text not read as
// written gets a notice naming the key and the text, in torvik's words for the six,
// before the URL is rewritten to the state.
describe('query values', () => {
  const kStart = { AspectRate: 1, Type: 4, Count: 24, Depth: 20, Crystal: 0, BigHole: 1, TipRadius: 50, Width: 0, Mate: 0, Clearance: 0, Backlash: 0, Kerf: 0 };
  const kNotAnInteger = 'not an integer: decimal digits, or hexadecimal digits after 0x, $ or x';
  const kCases = [
    { query: 'Type=abc', state: { Type: 0 },
      notices: [`warning: Type: the text "abc" is not read (${kNotAnInteger}); the module uses its default 0`] },
    { query: 'Count=abc', state: { Count: 32 },
      notices: [`warning: Count: the text "abc" is not read (${kNotAnInteger}); the module uses its default 32`] },
    { query: 'Depth=1e400', state: { Depth: 20 },
      notices: ['warning: Depth: the text "1e400" is not read (too large for a double); the module uses its default 20.0'] },
    { query: 'Count=2147483648', state: { Count: 32 },
      notices: ['warning: Count: the text "2147483648" is not read (outside the integer range -2147483648 to 2147483647); the module uses its default 32'] },
    // Control: read as written, no notice.
    { query: 'Count=12', state: { Count: 12 }, notices: [] },
    // As torvik's keys: in any case, blanks around the text gone.
    { query: 'count=%2012%20', state: { Count: 12 }, notices: [] },
    // The page's own: the tip radius, and names it does not have.
    { query: 'TipRadius=-3', state: {}, page: true,
      notices: ['warning: TipRadius: the text "-3" is not read (not a positive number of millimetres); the page uses its default 50'] },
    { query: 'Cuont=5', state: {}, page: true,
      notices: ['warning: unknown setting Cuont ignored (the page reads AspectRate, Type, Count, Depth, Crystal, BigHole, TipRadius, Width, Mate, Clearance, Backlash, Kerf)'] },
    { query: 'Width=-2', state: {}, page: true,
      notices: ['warning: Width: the text "-2" is not read (not a number of millimetres above 0, or 0 for the module\'s proportions); the page uses its default 0'] },
    { query: 'mate=twelve', state: {}, page: true,
      notices: ['warning: Mate: the text "twelve" is not read (not a number of teeth: a whole number, 0 for none); the page uses its default 0'] },
    { query: 'Clearance=-0.1', state: {}, page: true,
      notices: ['warning: Clearance: the text "-0.1" is not read (not a number of millimetres, 0 or more); the page uses its default 0'] },
    // The page's own, read: any case, and empty for none.
    { query: 'MATE=12&width=', state: { Mate: 12 }, page: true, notices: [] },
  ];

  // What torvik writes as STL for `settings` (texts as given) and the warnings it
  // prints about their values, without its "torvik: " lead.
  function torvikWithTexts(name, settings) {
    const sets = Object.entries(settings).flatMap(([key, text]) => ['--set', `${key}=${text}`]);
    const output = join(work, `${name}.stl`);
    const run = spawnSync(kTorvik, [...sets, '--scale', '50', '-o', output], { encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
    const warnings = run.stderr.split('\n').map((line) => line.replace(/^torvik: /, ''))
      .filter((line) => /^warning: (\w+: the text|unknown setting)/.test(line));
    return { stl: readFileSync(output), warnings };
  }

  for (const c of kCases) {
    test(`?${c.query}: ${c.notices.length ? 'a notice names the key and the text' : 'read, no notice'}`, async () => {
      const { page, problems } = await browser.openPage(`?${c.query}`);
      const state = await page.evaluate(() => ({ ...window.torvikPage.state }));
      assert.deepEqual(state, { ...kStart, ...c.state });
      const shown = c.notices.length ? await page.locator('#notices li').allInnerTexts() : [];
      assert.deepEqual(shown, c.notices);
      assert.equal(await page.locator('#notices').isVisible(), c.notices.length > 0);
      if (!c.page) {
        // torvik given the same texts warns alike and makes the same wheel.
        const [key, text] = [...new URLSearchParams(c.query)][0];
        const { [key.replace(/^./, (first) => first.toUpperCase())]: _, ...others } = kStart;
        delete others.TipRadius;
        delete others.Width;
        delete others.Mate;
        delete others.Clearance;
        delete others.Backlash;
        delete others.Kerf;
        const cli = torvikWithTexts(`query-${key}`, { ...others, [key]: text });
        assert.deepEqual(shown, cli.warnings);
        assert.ok((await download(page, 'stl')).equals(cli.stl), 'the page shows another wheel than torvik makes');
      }
      // The URL holds the state now, and opens it without a notice.
      const url = new URL(page.url());
      for (const [key, value] of Object.entries(state)) assert.equal(url.searchParams.get(key), String(value), key);
      const restored = await browser.openPage(url.search);
      assert.deepEqual(await restored.page.evaluate(() => ({ ...window.torvikPage.state })), state);
      assert.equal(await restored.page.locator('#notices').isVisible(), false);
      await restored.page.close();
      await page.close();
      assert.deepEqual([...problems, ...restored.problems], []);
    });
  }

  test('a text of any length is read through the bridge, and the module goes on working', async () => {
    const { page, problems } = await browser.openPage();
    const answer = await page.evaluate(async () => {
      const { loadTorvik } = await import('./bridge.js');
      const torvik = await loadTorvik();
      const reading = torvik.readValue('Count', '9'.repeat(2 ** 20));
      const { report } = torvik.generate(new TextEncoder().encode('[Setup]\nType=3\nCount=16\n'), 50);
      return { reading, closed: report.closed };
    });
    assert.deepEqual(answer.reading, { key: 'Count', read: false, value: 32,
      warning: `Count: the text "${'9'.repeat(2 ** 20)}" is not read (outside the integer range -2147483648 to 2147483647); the module uses its default 32` });
    assert.equal(answer.closed, true);
    await page.close();
    assert.deepEqual(problems, []);
  });

  test('the notice stays until a control changes the wheel', async () => {
    const { page, problems } = await browser.openPage('?Count=abc');
    assert.equal(await page.locator('#notices li').count(), 1);
    await page.locator('#Crystal').check();
    assert.equal(await page.locator('#notices').isVisible(), false);
    await page.close();
    assert.deepEqual(problems, []);
  });
});

// Settings files the module does not read, empty or larger than it reads: refused
// from their size, before a byte is read, with the reason, and the wheel stays. The
// large ones are made of one MiB blob repeated, so no test holds their bytes.
describe('settings file sizes', () => {
  const kMebibyte = 2 ** 20;
  const kLimit = 'the 16 MiB (16,777,216 bytes) the module reads';
  const kCases = [
    { name: 'a 2 GiB', size: 2 * 1024 * kMebibyte, why: `it is 2,147,483,648 bytes, larger than ${kLimit}` },
    { name: 'a 200 MiB', size: 200 * kMebibyte, why: `it is 209,715,200 bytes, larger than ${kLimit}` },
    { name: 'a 16 MiB + 1', size: 16 * kMebibyte + 1, why: `it is 16,777,217 bytes, larger than ${kLimit}` },
    { name: 'an empty', size: 0, why: 'it is empty: a settings file of 0 bytes holds no setting' },
    // Control: the largest file the module reads is read, and so is its Type=6.
    { name: 'a 16 MiB', size: 16 * kMebibyte, read: true },
  ];

  // A settings file of `size` bytes that sets Type=6, blank lines after it.
  function makeFile(page, name, size) {
    return page.evaluateHandle(([fileName, bytes]) => {
      if (bytes === 0) return new File([], fileName, { type: 'text/plain' });
      const head = new TextEncoder().encode('[Setup]\r\nType=6\r\n');
      const blank = new Blob([new Uint8Array(2 ** 20).fill(0x0a)]);
      const parts = [head];
      let left = bytes - head.length;
      for (; left >= blank.size; left -= blank.size) parts.push(blank);
      parts.push(blank.slice(0, left));
      return new File(parts, fileName, { type: 'text/plain' });
    }, [name, size]);
  }

  // Counts every way the page could read a file's bytes from here on.
  function countReads(page) {
    return page.evaluate(() => {
      window.fileReads = [];
      const watch = (prototype, names) => {
        for (const name of names) {
          const original = prototype[name];
          if (typeof original !== 'function') continue;
          prototype[name] = function (...args) {
            window.fileReads.push(name);
            return original.apply(this, args);
          };
        }
      };
      watch(Blob.prototype, ['arrayBuffer', 'text', 'stream', 'slice', 'bytes']);
      watch(FileReader.prototype, ['readAsArrayBuffer', 'readAsText', 'readAsDataURL', 'readAsBinaryString']);
    });
  }

  const kWays = {
    dropped: async (page, file) => {
      const transfer = await page.evaluateHandle((f) => {
        const data = new DataTransfer();
        data.items.add(f);
        return data;
      }, file);
      await page.dispatchEvent('body', 'drop', { dataTransfer: transfer });
    },
    chosen: (page, file) => page.evaluate((f) => {
      const data = new DataTransfer();
      data.items.add(f);
      const picker = document.querySelector('#settings-file');
      picker.files = data.files;
      picker.dispatchEvent(new Event('change', { bubbles: true }));
    }, file),
  };

  const seen = () => ({
    state: { ...window.torvikPage.state },
    rebuilds: window.torvikPage.rebuilds.length,
    url: window.location.search,
    reads: [...(window.fileReads ?? [])],
  });

  for (const c of kCases) {
    for (const [way, give] of Object.entries(kWays)) {
      test(`${c.name} file, ${way}: ${c.read ? 'read' : 'refused from its size, nothing read, the wheel kept'}`, async () => {
        const { page, problems } = await browser.openPage('?Type=3&Count=16');
        const fileName = `${c.name.replace(/^an? /, '').replace(/\W+/g, '-')}.ini`;
        const file = await makeFile(page, fileName, c.size);
        assert.equal(await file.evaluate((f) => f.size), c.size);
        const viewBefore = await page.evaluate(() => window.torvikPage.sampleView());
        const before = await page.evaluate(seen);
        await countReads(page);
        await give(page, file);
        if (c.read) {
          await page.locator('#dropped').waitFor({ state: 'visible' });
          const after = await page.evaluate(seen);
          assert.equal(after.state.Type, 6);
          assert.equal(after.rebuilds, before.rebuilds + 1);
          assert.deepEqual(after.reads, ['arrayBuffer']);
          const typeRow = await page.locator('#dropped-table tbody tr').nth(1).innerText();
          assert.deepEqual(typeRow.split('\t'), ['Type', '6', '6']);
          assert.equal(await page.locator('#notices').isVisible(), false);
        } else {
          await page.locator('#notices li').waitFor({ state: 'visible' });
          assert.deepEqual(await page.locator('#notices li').allInnerTexts(),
            [`settings file ${fileName} not read: ${c.why}; the page keeps the wheel it shows`]);
          // Nothing read, nothing generated: the state, the URL and the view as they were.
          const after = await page.evaluate(seen);
          assert.deepEqual(after, { ...before, reads: [] });
          const viewAfter = await page.evaluate(() => window.torvikPage.sampleView());
          assert.deepEqual(viewAfter.levels, viewBefore.levels);
          assert.equal(await page.locator('#dropped').isVisible(), false);
          if (way === 'chosen') {
            // The picker lets go of it, so the same file can be chosen again.
            assert.equal(await page.evaluate(() => document.querySelector('#settings-file').files.length), 0);
          }
        }
        await page.close();
        assert.deepEqual(problems, []);
      });
    }
  }

  // The entry on its own, through a module of its own: the size rule it answers with,
  // and a file in its file system that the module does not read, whose texts the
  // entry does not read either.
  test('the entry answers with the module\'s rule, and reads no text of a file the module does not read', async () => {
    const { page, problems } = await browser.openPage();
    const answers = await page.evaluate(async () => {
      const { default: createTorvikModule } = await import('./torvik_web.js');
      const module = await createTorvikModule({ gzip: () => new Uint8Array(0) });
      const problem = (size) => module.UTF8ToString(module._TorvikSettingsFileSizeProblem(size));
      const sizes = [0, 1, 2 ** 24, 2 ** 24 + 1, 2 ** 53, 2 ** 70, -1, NaN, Infinity];
      const text = new TextEncoder().encode('[Setup]\nType=6\n');
      const settings = {};
      for (const size of [2 ** 24, 2 ** 24 + 1]) {
        const bytes = new Uint8Array(size).fill(0x0a);
        bytes.set(text);
        module.FS.writeFile('/tmp/sized.ini', bytes);
        module.ccall('TorvikGenerate', 'number', ['string', 'number'], ['/tmp/sized.ini', 50]);
        settings[size] = JSON.parse(module.UTF8ToString(module._TorvikReport())).settings[1];
      }
      return { problems: sizes.map((size) => [String(size), problem(size)]), settings };
    });
    const limit = 'larger than the 16 MiB (16,777,216 bytes) the module reads';
    assert.deepEqual(answers.problems, [
      ['0', 'it is empty: a settings file of 0 bytes holds no setting'],
      ['1', ''],
      ['16777216', ''],
      ['16777217', `it is 16,777,217 bytes, ${limit}`],
      ['9007199254740992', `it is 9,007,199,254,740,992 bytes, ${limit}`],
      ['1.1805916207174113e+21', `it is 18,446,744,073,709,551,615 bytes, ${limit}`],
      ['-1', 'its size is not a number of bytes'],
      ['NaN', 'its size is not a number of bytes'],
      ['Infinity', `it is 18,446,744,073,709,551,615 bytes, ${limit}`],
    ]);
    assert.deepEqual(answers.settings[2 ** 24], { key: 'Type', text: '6', value: 6 });
    assert.deepEqual(answers.settings[2 ** 24 + 1], { key: 'Type', text: null, value: 0 });
    await page.close();
    assert.deepEqual(problems, []);
  });

  test('a file refused after one read keeps the read one, its table and the wheel', async () => {
    const { page, problems } = await browser.openPage();
    const good = await page.evaluateHandle(() => new File(['[Setup]\nType=5\nCount=9\n'], 'good.ini'));
    await kWays.dropped(page, good);
    await page.locator('#dropped').waitFor({ state: 'visible' });
    const before = await page.evaluate(seen);
    const viewBefore = await page.evaluate(() => window.torvikPage.sampleView());
    await kWays.dropped(page, await makeFile(page, 'huge.ini', 2 * 1024 * kMebibyte));
    await page.locator('#notices li').waitFor({ state: 'visible' });
    assert.deepEqual(await page.evaluate(seen), before);
    assert.deepEqual((await page.evaluate(() => window.torvikPage.sampleView())).levels, viewBefore.levels);
    assert.equal(await page.locator('#dropped-name').innerText(), 'good.ini');
    assert.ok(await page.locator('#dropped').isVisible());
    await page.close();
    assert.deepEqual(problems, []);
  });
});

// The mate, as torvik --mate makes it: the entry's facts and refusals beside the
// command line's, the pair on the page, and the play button turning both.
describe('the pair', () => {
  const kBase = { AspectRate: 1, Type: 4, Count: 24, Depth: 20, Crystal: 0, BigHole: 1 };

  // What torvik prints for `settings` with `parts` and --info: its status, its lines on
  // the pair (from "mate " to "clearance", and a fit's after it) and its error line,
  // without the lead.
  function torvikPair(settings, tipRadius, parts) {
    const sets = kSettingKeys.filter((key) => key in settings).flatMap((key) => ['--set', `${key}=${settings[key]}`]);
    const run = spawnSync(kTorvik, [...sets, '--scale', String(tipRadius), ...partsArguments(parts), '--info'], { encoding: 'utf8' });
    const lines = run.stdout.split('\n');
    const from = lines.findIndex((line) => line.startsWith('mate '));
    let to = lines.findIndex((line) => line.startsWith('clearance '));
    while (/^(backlash|fit) /.test(lines[to + 1] ?? '')) ++to;
    return {
      status: run.status,
      info: from >= 0 ? lines.slice(from, to + 1).join('\n') + '\n' : null,
      error: run.stderr.split('\n').find((line) => line.startsWith('torvik: no mate: '))?.slice('torvik: no mate: '.length),
    };
  }

  // The entry through a module of its own in the page: the report's pair for each case.
  async function entryPairs(page, cases) {
    return page.evaluate(async (list) => {
      const { default: createTorvikModule } = await import('./torvik_web.js');
      const { gzip } = await import('./vendor/pako/pako.esm.js');
      const module = await createTorvikModule({ gzip: (bytes, level) => gzip(bytes, { level }) });
      return list.map(({ settings, tipRadius, parts }) => {
        const text = '[Setup]\n' + Object.entries(settings).map(([key, value]) => `${key}=${value}\n`).join('');
        module.FS.writeFile('/tmp/pair-test.ini', text);
        module.ccall('TorvikGenerateFit', 'number', ['string', 'number', 'number', 'number', 'number', 'number'],
          ['/tmp/pair-test.ini', tipRadius, parts.width ?? 0, parts.mate, parts.clearance ?? 0, parts.backlash ?? 0]);
        return {
          pair: JSON.parse(module.UTF8ToString(module._TorvikReport())).pair,
          mateVertices: module._TorvikMateVertexCount(),
        };
      });
    }, cases);
  }

  test('the entry gives the pair torvik --info gives, to the last printed digit', async () => {
    const kCases = [
      { settings: { ...kBase, Type: 0, Count: 24 }, tipRadius: 50, parts: { mate: 16 } },
      { settings: { ...kBase, Type: 1, Count: 32 }, tipRadius: 50, parts: { mate: 8 } },
      { settings: { ...kBase, Type: 5, Count: 16 }, tipRadius: 30, parts: { mate: 16, width: 12 } },
      { settings: { ...kBase, AspectRate: 0, Type: 3, Count: 8, Crystal: 1 }, tipRadius: 50, parts: { mate: 6 } },
      { settings: { ...kBase, Type: 0, Count: 12 }, tipRadius: 50, parts: { mate: 30 } },
      // With a fit: its backlash and fit lines too.
      { settings: { ...kBase, Type: 0, Count: 24 }, tipRadius: 20, parts: { mate: 12, width: 8, backlash: 0.15 } },
      { settings: { ...kBase, Type: 2, Count: 16 }, tipRadius: 50, parts: { mate: 12, clearance: 0.3, backlash: 0.5 } },
    ];
    const { page, problems } = await browser.openPage();
    const answers = await entryPairs(page, kCases);
    kCases.forEach((c, k) => {
      const cli = torvikPair(c.settings, c.tipRadius, c.parts);
      assert.equal(cli.status, 0);
      const { pair, mateVertices } = answers[k];
      assert.equal(pair.refusal, undefined);
      assert.equal(pair.proven, true);
      assert.equal(pair.count, c.parts.mate);
      assert.equal(pair.ratio, c.settings.Count / c.parts.mate);
      assert.equal(pair.mirrored, [1, 2, 4, 5].includes(c.settings.Type));
      assert.ok(pair.clearance > pair.missedMotion, 'the smallest gap does not exceed what the checks miss');
      assert.equal(pair.info, cli.info, JSON.stringify(c));
      assert.ok(mateVertices > 0);
    });
    await page.close();
    assert.deepEqual(problems, []);
  });

  test('a mate the entry cannot make is refused with torvik\'s reason', async () => {
    const kCases = [
      { settings: { ...kBase, Type: 6 }, parts: { mate: 12 } },  // the band
      { settings: { ...kBase, Type: 12 }, parts: { mate: 12 } },  // no profile
      { settings: { ...kBase }, parts: { mate: 33 } },  // the mate does not close
      { settings: { ...kBase, Crystal: 1 }, parts: { mate: 20 } },  // nor with Crystal
      { settings: { ...kBase, Count: 40 }, parts: { mate: 12 } },  // the wheel does not close
      { settings: { ...kBase, Depth: 100 }, parts: { mate: 3 } },  // roots on the mate's axis
      { settings: { ...kBase, Depth: 0 }, parts: { mate: 12 } },  // no teeth to mesh
      { settings: { ...kBase }, parts: { mate: -3 } },  // a count below 1
      { settings: { ...kBase, Type: 0 }, parts: { mate: 16, clearance: 30 } },  // no distance gives it
      { settings: { ...kBase, Type: 0 }, parts: { mate: 16, clearance: 0.1, backlash: 40 } },
      { settings: { ...kBase, Type: 3, Count: 8, BigHole: 0 }, parts: { mate: 2 } },  // an open ring
      { settings: { ...kBase, Depth: 0.05 }, parts: { mate: 16 } },  // never engages
    ];
    const { page, problems } = await browser.openPage();
    const answers = await entryPairs(page, kCases.map((c) => ({ ...c, tipRadius: 50 })));
    kCases.forEach((c, k) => {
      const cli = torvikPair(c.settings, 50, c.parts);
      assert.equal(cli.status, 1);
      assert.ok(cli.error, `torvik gave no reason for ${JSON.stringify(c)}`);
      assert.deepEqual(answers[k], { pair: { count: c.parts.mate, refusal: cli.error }, mateVertices: 0 });
    });
    await page.close();
    assert.deepEqual(problems, []);
  });

  test('a refused mate is named on the page, drawn nowhere, and its files are not offered', async () => {
    const { page, problems } = await browser.openPage('?Type=6&Mate=12');
    const cli = torvikPair({ ...kBase, Type: 6 }, 50, { mate: 12 });
    assert.equal(await page.locator('#pair-refusal').innerText(), `No mate: ${cli.error}`);
    assert.equal(await page.locator('#pair-facts dd').count(), 0);
    assert.equal((await page.evaluate(() => window.torvikPage.viewPose())).mate, null);
    for (const format of ['stl', 'obj', 'ply', 'glb', '3mf']) {
      assert.equal(await page.locator(`#downloads button[data-format="${format}"]`).isDisabled(), true, format);
    }
    assert.equal(await page.locator('#downloads button[data-format="ini"]').isDisabled(), false);
    // No mate asked: no pair, and the files are back.
    await page.locator('#Mate').fill('0');
    assert.equal(await page.locator('#pair').isVisible(), false);
    assert.equal(await page.locator('#downloads button[data-format="stl"]').isDisabled(), false);
    await page.close();
    assert.deepEqual(problems, []);
  });

  test('the pair\'s facts are shown, and play turns both wheels together as the files do', async () => {
    const { page, problems } = await browser.openPage('?Type=4&Count=24&Mate=16&Width=40');
    const pair = await page.evaluate(() => window.torvikPage.report.pair);
    // The pair's facts are torvik's --info lines on the same pair, term by term.
    const terms = await page.locator('#pair-facts dt').allInnerTexts();
    const texts = await page.locator('#pair-facts dd').allInnerTexts();
    const cli = torvikPair({ ...kBase, Type: 4, Count: 24 }, 50, { mate: 16, width: 40 });
    assert.deepEqual(terms.map((term, k) => `${term} ${texts[k]}`),
      cli.info.trimEnd().split('\n').map((line) => line.replace(/^(\S+)\s+/, '$1 ')));
    assert.ok(texts[terms.indexOf('ratio')].startsWith('1.500000 (24 : 16 teeth'));
    const pose = () => page.evaluate(() => window.torvikPage.viewPose());
    const atRest = await pose();
    assert.deepEqual(atRest, { angle: 0, first: 0, mate: pair.phase, mateX: pair.centreDistance, playing: false });
    const viewAtRest = await page.evaluate(() => window.torvikPage.sampleView());

    await page.locator('#play').click();
    await page.waitForFunction(() => window.torvikPage.viewPose().angle > 0.2);
    await page.locator('#play').click();
    const stopped = await pose();
    assert.equal(stopped.playing, false);
    assert.equal(await page.locator('#play').getAttribute('aria-pressed'), 'false');
    // The first one way, the mate the other way by the ratio, from its phase.
    assert.ok(stopped.first > 0.2);
    assert.ok(Math.abs(stopped.mate - (pair.phase - pair.ratio * stopped.first)) < 1e-12);
    assert.equal(stopped.mateX, pair.centreDistance);
    const viewStopped = await page.evaluate(() => window.torvikPage.sampleView());
    assert.notDeepEqual(viewStopped.levels, viewAtRest.levels, 'the view did not turn');
    // Stopped stays stopped; a rebuild keeps the angle.
    await page.waitForTimeout(200);
    assert.deepEqual(await pose(), stopped);
    await page.locator('#Mate').fill('12');
    const rebuilt = await pose();
    const next = await page.evaluate(() => window.torvikPage.report.pair);
    assert.equal(rebuilt.first, stopped.first);
    assert.ok(Math.abs(rebuilt.mate - (next.phase - next.ratio * stopped.first)) < 1e-12);
    await page.close();
    assert.deepEqual(problems, []);
  });
});

// The page's own numbers beside torvik's options, and the facts it shares with --info.
describe('the page\'s numbers and torvik\'s', () => {
  const kWheel = { AspectRate: 1, Type: 0, Count: 16 };
  const kSets = Object.entries(kWheel).flatMap(([key, value]) => ['--set', `${key}=${value}`]);
  const kFields = ['TipRadius', 'Width', 'Mate'];

  // What torvik reads from `text` as --scale, --width and --mate (null: malformed), from
  // its --info lines or the mate's refusal, which names the count it read.
  function torvikReadings(text) {
    const run = (option, pattern) => {
      const result = spawnSync(kTorvik, [...kSets, option, text, '--info'], { encoding: 'utf8' });
      if (result.status !== 0 && result.stderr.includes(`malformed ${option}`)) return null;
      const found = pattern.exec(result.stdout + result.stderr);
      assert.ok(found, `torvik ${option} "${text}": ${result.stderr}`);
      return Number(found[1] ?? found[2]);
    };
    return [run('--scale', /tip radius (\S+) mm/), run('--width', /^width +(\S+) mm/m),
      run('--mate', /^mate +Count (\d+)|a mate of (-?\d+) teeth/m)];
  }

  // Each text as all three fields of one link: [TipRadius, Width, Mate] the page reads
  // (null: a notice and the default) and torvik's readings of it. The page takes an
  // empty or 0 Width or Mate for none, and no negative mate, which torvik hands to the
  // mate to refuse; otherwise the two read alike.
  const kTexts = [
    { text: '12', page: [12, 12, 12], cli: [12, 12, 12] },
    { text: ' 12\t', page: [12, 12, 12], cli: [12, 12, 12] },
    { text: '0xc', page: [12, 12, 12], cli: [12, 12, 12] },
    { text: '1.2e1', page: [12, 12, 12], cli: [12, 12, 12] },
    { text: '12.5', page: [12.5, 12.5, null], cli: [12.5, 12.5, null] },
    { text: '-12', page: [null, null, null], cli: [null, null, -12] },
    { text: '', page: [null, 0, 0], cli: [null, null, null] },
    { text: '12 teeth', page: [null, null, null], cli: [null, null, null] },
  ];
  for (const c of kTexts) {
    test(`"${c.text}" as TipRadius, Width and Mate, and as --scale, --width and --mate`, async () => {
      const query = new URLSearchParams({ ...kWheel, ...Object.fromEntries(kFields.map((key) => [key, c.text])) });
      const { page, problems } = await browser.openPage(`?${query}`);
      const state = await page.evaluate(() => ({ ...window.torvikPage.state }));
      const notices = await page.locator('#notices li').allInnerTexts();
      const read = kFields.map((key) =>
        (notices.some((notice) => notice.startsWith(`warning: ${key}: the text`)) ? null : state[key]));
      assert.deepEqual(read, c.page);
      assert.deepEqual(torvikReadings(c.text), c.cli);
      await page.close();
      assert.deepEqual(problems, []);
    });
  }

  // How links were read before the WebAssembly read them: JavaScript's Number on the
  // text, TipRadius above 0, Width 0 or more, Mate a whole number from 0 to 2^31 - 1, and
  // an empty Width or Mate none. A link in the wild opens the same wheel as it did.
  function linkReading(key, text) {
    if (text.trim() === '') return key === 'TipRadius' ? null : 0;
    const number = Number(text);
    if (!Number.isFinite(number)) return null;
    if (key === 'Mate' && !(Number.isInteger(number) && number <= 2147483647)) return null;
    if (key === 'TipRadius' && !(number > 0)) return null;
    if (key !== 'TipRadius' && !(number >= 0)) return null;
    return number + 0;
  }

  test('every text a link holds reads as links have always been read', async () => {
    const pieces = ['0', '1', '7', '9', '.', 'e', 'E', '+', '-', 'x', 'X', 'o', 'b', 'f', 'a', ' ', '\t', '\n',
      '\u00a0', '\u3000', '\u2028', '\ufeff', '\u180e', '\u200b', '\u0000', '_', ',', 'Infinity', '0x', '0b',
      '1e400', 'e-400', '2147483647', '99999999999999999999'];
    let seed = 127;
    const next = (n) => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed % n; };
    const texts = [];
    for (let k = 0; k < 4000; ++k) {
      let text = '';
      for (let n = 1 + next(6); n > 0; --n) text += pieces[next(pieces.length)];
      texts.push(text);
    }
    const { page, problems } = await browser.openPage();
    const readings = await page.evaluate(async ({ fields, texts }) => {
      const { loadTorvik } = await import('./bridge.js');
      const torvik = await loadTorvik();
      return fields.map((key) => texts.map((text) => {
        const field = torvik.readPageField(key, text);
        return field.read ? field.value : null;
      }));
    }, { fields: kFields, texts });
    let numbers = 0;
    kFields.forEach((key, k) => texts.forEach((text, t) => {
      assert.equal(readings[k][t], linkReading(key, text), `${key}=${JSON.stringify(text)}`);
      if (readings[k][t] !== null) numbers += 1;
    }));
    assert.ok(numbers > 1000, `only ${numbers} of the texts are numbers`);
    await page.close();
    assert.deepEqual(problems, []);
  });

  test('the Header fact is torvik --info\'s header line', async () => {
    for (const settings of [kWheel, { AspectRate: 0, Type: 5, Count: 8, Crystal: 1 }]) {
      const { page, problems } = await browser.openPage(`?${new URLSearchParams(settings)}`);
      const shown = await page.locator('#facts dd[data-fact="header"]').innerText();
      const sets = Object.entries(settings).flatMap(([key, value]) => ['--set', `${key}=${value}`]);
      const info = execFileSync(kTorvik, [...sets, '--set', 'BigHole=1', '--info'], { encoding: 'utf8' });
      assert.equal(shown, /^header +(.*)$/m.exec(info)[1]);
      await page.close();
      assert.deepEqual(problems, []);
    }
  });

  test('a bore torvik refuses shows torvik\'s reason, and no file is offered', async () => {
    const wheel = { AspectRate: 1, Type: 0, Count: 24 };
    for (const bore of ['200', '5:flat=6', 'hex:']) {
      const { page, problems } = await browser.openPage(`?${new URLSearchParams({ ...wheel, Bore: bore })}`);
      const sets = Object.entries(wheel).flatMap(([key, value]) => ['--set', `${key}=${value}`]);
      const run = spawnSync(kTorvik, [...sets, '--bore', bore, '-o', join(work, 'refused.stl')], { encoding: 'utf8' });
      assert.equal(run.status, 1);
      // torvik's line, its option named as the page names its field.
      const said = run.stderr.trim().replace(/^torvik: /, '').replace('--bore ', 'bore ');
      assert.equal(await page.locator('#bore-refusal').textContent(), said);
      assert.equal(await page.locator('#downloads button[data-format="stl"]').isDisabled(), true);
      assert.equal(await page.locator('#downloads button[data-format="ini"]').isDisabled(), false);
      assert.equal(new URL(page.url()).searchParams.get('Bore'), bore);
      await page.close();
      assert.deepEqual(problems, []);
    }
  });

  test('the page plays the turn of torvik\'s GLB', async () => {
    const file = join(work, 'turn.glb');
    execFileSync(kTorvik, [...kSets, '--mate', '12', '-o', file], { stdio: 'pipe' });
    const glb = readFileSync(file);
    const gltf = JSON.parse(glb.subarray(20, 20 + glb.readUInt32LE(12)).toString());
    const seconds = gltf.accessors[gltf.animations[0].samplers[0].input].max[0];
    const { page, problems } = await browser.openPage();
    const turnSeconds = await page.evaluate(async () => (await (await import('./bridge.js')).loadTorvik()).turnSeconds);
    assert.equal(turnSeconds, seconds);
    await page.close();
    assert.deepEqual(problems, []);
  });
});
