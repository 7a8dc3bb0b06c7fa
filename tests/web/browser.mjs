// SPDX-License-Identifier: MIT
// Debian's Chromium, headless, driven by playwright-core (no browser download), on
// the built site served from 127.0.0.1. Every page opened here records its console
// errors, uncaught exceptions and failed or foreign requests.
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

import { serveSite } from './static_server.mjs';

const kRoot = resolve(fileURLToPath(import.meta.url), '../../..');
export const kSiteDir = process.env.TORVIK_SITE_DIR ?? resolve(kRoot, 'build/web');
export const kTorvik = process.env.TORVIK_CLI ?? resolve(kRoot, 'build/linux-release/torvik');
const kChromium = process.env.TORVIK_CHROMIUM ?? '/usr/bin/chromium';

// The machine's network is closed: nothing of Chromium's own may try to reach out.
const kQuietBrowser = [
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--disable-default-apps', '--disable-domain-reliability',
];

export async function startBrowser() {
  const site = await serveSite(kSiteDir);
  const browser = await chromium.launch({ executablePath: kChromium, args: kQuietBrowser });
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 800 } });

  // Opens the page with `query` ("?Type=3..." or ""), waits for its first rebuild.
  async function openPage(query = '', options = {}) {
    const page = await (options.context ?? context).newPage();
    const problems = [];
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
    });
    page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
    page.on('requestfailed', (request) => problems.push(`request failed: ${request.url()}`));
    page.on('request', (request) => {
      const url = request.url();
      if (!url.startsWith(site.url) && !url.startsWith('blob:') && !url.startsWith('data:')) {
        problems.push(`request to another host: ${url}`);
      }
    });
    page.on('response', (response) => {
      if (response.status() >= 400) problems.push(`HTTP ${response.status()}: ${response.url()}`);
    });
    await page.goto(site.url + query);
    await page.waitForFunction(() => window.torvikPage?.ready === true, null, { timeout: 20000 });
    return { page, problems };
  }

  async function close() {
    await browser.close();
    await site.close();
  }

  return { browser, context, site, openPage, close };
}
