// SPDX-License-Identifier: MIT
// The picture of the page on the front page and in docs/web.md, taken by the headless browser:
//   node tests/web/screenshot.mjs [FILE]     (default docs/web-page.png)
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { startBrowser } from './browser.mjs';

const file = process.argv[2] ??
  resolve(fileURLToPath(import.meta.url), '../../../docs/web-page.png');
const browser = await startBrowser();
const { page, problems } = await browser.openPage(
  '?AspectRate=1&Type=5&Count=24&Depth=20&Crystal=0&BigHole=1&TipRadius=50&Width=40&Mate=16');
await page.screenshot({ path: file });
await browser.close();
if (problems.length > 0) {
  console.error(problems.join('\n'));
  process.exit(1);
}
console.log(`wrote ${file}`);
