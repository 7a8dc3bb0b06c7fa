// SPDX-License-Identifier: MIT
// How long a rebuild takes in the page, in Debian's Chromium (headless): the teeth
// slider (or, for a pair, the mate's) is moved back and forth and every rebuild it
// causes is timed by the page itself, from the settings file's bytes through the
// WebAssembly call (module, mesh library, facts, and for a pair the mate's search and
// proof) to the new meshes uploaded and drawn. A benchmark, not a test: it
// prints a table and checks nothing.
//
//   node tests/web/rebuild_bench.mjs [MOVES]      (default 1000 per row, a tenth for a pair)
import { startBrowser } from './browser.mjs';

const moves = Number(process.argv[2] ?? 1000);
const kRows = [
  { name: 'helical ring, 129 x 9, Count 32 / 31', query: '?AspectRate=1&Type=4&Count=32&BigHole=1', counts: [32, 31] },
  { name: 'helical ring, 65 x 17, Count 16 / 15', query: '?AspectRate=0&Type=4&Count=16&BigHole=1', counts: [16, 15] },
  { name: 'spur disc, 129 x 9, Count 32 / 31', query: '?AspectRate=1&Type=0&Count=32', counts: [32, 31] },
  { name: 'toothed wire, 65 x 17, Count 16 / 15', query: '?AspectRate=0&Type=7&Count=16', counts: [16, 15] },
  { name: 'spur ring, 129 x 9, Count 32, mate 24 / 23', query: '?AspectRate=1&Type=3&Count=32&Mate=24', slider: 'Mate', counts: [24, 23] },
  { name: 'helical ring, 129 x 9, Count 32, mate 24 / 23', query: '?AspectRate=1&Type=4&Count=32&Mate=24', slider: 'Mate', counts: [24, 23] },
  { name: 'helical ring, 129 x 9, Count 32, mate 8 / 9', query: '?AspectRate=1&Type=4&Count=32&Mate=8', slider: 'Mate', counts: [8, 9] },
  // The twisted pairs of the most cells: small mates of a large wheel, and the tall grid's.
  { name: 'helical ring, 129 x 9, Count 27, mate 10 / 11', query: '?AspectRate=1&Type=4&Count=27&Mate=10', slider: 'Mate', counts: [10, 11] },
  { name: 'herringbone ring, 129 x 9, Count 32, mate 8 / 9', query: '?AspectRate=1&Type=5&Count=32&Mate=8', slider: 'Mate', counts: [8, 9] },
  { name: 'herringbone disc, 129 x 9, Count 32, mate 8 / 9', query: '?AspectRate=1&Type=2&Count=32&Mate=8', slider: 'Mate', counts: [8, 9] },
  { name: 'helical ring, 65 x 17, Count 16, mate 12 / 11', query: '?AspectRate=0&Type=4&Count=16&Mate=12', slider: 'Mate', counts: [12, 11] },
  { name: 'helical disc, 65 x 17, Count 9, mate 16 / 15', query: '?AspectRate=0&Type=1&Count=9&Mate=16', slider: 'Mate', counts: [16, 15] },
];

function quantile(sorted, q) {
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

const browser = await startBrowser();
console.log(`Chromium ${browser.browser.version()}, ${moves} slider moves per row; milliseconds`);
console.log('| settings | vertices | module + mesh, median | rebuild, median | rebuild, 90% |');
console.log('|---|---|---|---|---|');
for (const row of kRows) {
  const { page } = await browser.openPage(row.query);
  await page.evaluate(([count, values, slider]) => {
    window.torvikPage.rebuilds.length = 0;
    const range = document.querySelector(`#${slider}-range`);
    for (let i = 0; i < count; ++i) {
      range.value = String(values[i % 2]);
      range.dispatchEvent(new Event('input', { bubbles: true }));
    }
  }, [row.slider ? Math.max(2, Math.round(moves / 10)) : moves, row.counts, row.slider ?? 'Count']);
  const rebuilds = await page.evaluate(() => window.torvikPage.rebuilds);
  const vertices = await page.evaluate(() => window.torvikPage.report.vertices);
  const module = rebuilds.map((r) => r.module).sort((a, b) => a - b);
  const total = rebuilds.map((r) => r.total).sort((a, b) => a - b);
  console.log(`| ${row.name} | ${vertices} | ${quantile(module, 0.5).toFixed(2)} | ` +
    `${quantile(total, 0.5).toFixed(2)} | ${quantile(total, 0.9).toFixed(2)} |`);
  await page.close();
}
await browser.close();
