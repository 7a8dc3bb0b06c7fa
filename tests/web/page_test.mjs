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

describe('loading', () => {
  test('the page loads with no console error or failed request, and the view is not blank', async () => {
    const { page, problems } = await browser.openPage();
    const view = await page.evaluate(() => window.torvikPage.sampleView());
    assert.ok(view.covered > 0.1, `only ${(view.covered * 100).toFixed(1)}% of the view shows the wheel`);
    assert.match(await page.locator('#closed-state').innerText(), /^Closed/);
    await page.close();
    assert.deepEqual(problems, []);
  });

  test('the page fits a phone screen without sideways scrolling', async () => {
    const phone = await browser.browser.newContext({ viewport: { width: 375, height: 740 }, deviceScaleFactor: 2 });
    const { page, problems } = await browser.openPage('', { context: phone });
    const widths = await page.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
    assert.ok(widths[0] <= widths[1], `the page is ${widths[0]} px wide on a ${widths[1]} px screen`);
    const view = await page.evaluate(() => window.torvikPage.sampleView());
    assert.ok(view.covered > 0.1);
    await phone.close();
    assert.deepEqual(problems, []);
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
  const kStart = { AspectRate: 1, Type: 4, Count: 24, Depth: 20, Crystal: 0, BigHole: 1, TipRadius: 50 };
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
  ];

  for (const move of kMoves) {
    test(`${move.name} changes the view, the facts and the URL, and the URL restores them`, async () => {
      const { page, problems } = await browser.openPage(queryOf(kStart));
      const viewBefore = await page.evaluate(() => window.torvikPage.sampleView());
      const factsBefore = await facts(page);
      await move.act(page);
      const state = await page.evaluate(() => ({ ...window.torvikPage.state }));
      assert.deepEqual(state, { ...kStart, ...move.expect });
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
  for (const [field, text] of [['#Count', '12.5'], ['#Count', ''], ['#TipRadius', '-3']]) {
    await page.locator(field).fill(text);
    assert.equal(await page.locator(field).getAttribute('aria-invalid'), 'true', `${field} ${text}`);
  }
  const state = await page.evaluate(() => ({ ...window.torvikPage.state }));
  assert.equal(state.Count, 24);
  assert.equal(state.TipRadius, 50);
  assert.equal(await page.evaluate(() => window.torvikPage.rebuilds.length), 1);
  await page.close();
  assert.deepEqual(problems, []);
});

// What torvik writes for `settings` and a tip radius, one file per extension.
function torvikFiles(name, settings, tipRadius, extensions) {
  const sets = kSettingKeys.filter((key) => key in settings).flatMap((key) => ['--set', `${key}=${settings[key]}`]);
  const outputs = extensions.flatMap((extension) => ['-o', join(work, `${name}.${extension}`)]);
  execFileSync(kTorvik, [...sets, '--scale', String(tipRadius), ...outputs], { stdio: 'pipe' });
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
  ];
  const kExtensions = ['stl', '3mf', 'obj', 'ply', 'glb'];

  for (const c of kCases) {
    test(`${c.name}: the page's files are torvik's, byte for byte`, async () => {
      const tipRadius = c.tipRadius ?? 50;
      const { page, problems } = await browser.openPage(queryOf({ ...c.settings, TipRadius: tipRadius }));
      assert.equal(await page.evaluate(() => window.torvikPage.report.closed), !c.open);
      const expected = torvikFiles(c.name, c.settings, tipRadius, kExtensions);
      for (const extension of kExtensions) {
        const bytes = await download(page, extension);
        assert.ok(bytes.equals(expected[extension]),
          `${extension}: ${bytes.length} bytes from the page, ${expected[extension].length} from torvik`);
      }
      const ini = (await download(page, 'ini')).toString('utf8');
      const fromIni = torvikFilesFromFile(c.name, ini, tipRadius);
      assert.ok(fromIni.equals(expected.stl), 'the settings file makes another wheel');
      await page.close();
      assert.deepEqual(problems, []);
    });
  }
});

// The C entry on its own, through a module of its own in the page: a format number
// outside the entry's five (web/web_entry.cpp, TorvikMakeFile) makes no file and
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
    for (const format of [0, 1, 2, 3, 4]) sizes[format] = module._TorvikMakeFile(format);
    module._TorvikMakeFile(0);
    const stl = file();
    for (const format of [-1, 5, 6, -2147483648, 2147483647]) sizes[format] = module._TorvikMakeFile(format);
    return { generated, sizes, stlKept: JSON.stringify(file()) === JSON.stringify(stl) };
  });
  assert.equal(made.generated, 1);
  for (const format of [0, 1, 2, 3, 4]) assert.ok(made.sizes[format] > 0, `format ${format} made no file`);
  for (const format of [-1, 5, 6, -2147483648, 2147483647]) {
    assert.equal(made.sizes[format], 0, `format ${format} made a file of ${made.sizes[format]} bytes`);
  }
  assert.ok(made.stlKept, 'a format the entry does not have replaced the last file');
  await page.close();
  assert.deepEqual(problems, []);
});

// What torvik writes as STL for a settings file's text.
function torvikFilesFromFile(name, text, tipRadius) {
  const file = join(work, `${name}-page.ini`);
  writeFileSync(file, text);
  const output = join(work, `${name}-from-ini.stl`);
  execFileSync(kTorvik, [file, '--scale', String(tipRadius), '-o', output], { stdio: 'pipe' });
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
    assert.deepEqual(state, { AspectRate: 1, Type: 5, Count: 32, Depth: 20, Crystal: 0, BigHole: 0, TipRadius: 50 });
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
