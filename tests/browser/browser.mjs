// Debian's chromium through playwright-core, as the browser test and
// bench/browser_bench start it: headless, talking to nobody but the pages it
// is given, with a new empty profile.

import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

export const chromiumPath = process.env.DOCBASE_CHROMIUM || '/usr/bin/chromium';

export const chromiumArgs = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// Why no browser can be had here, or '' when one can.
export function browserMissing() {
  try {
    fs.accessSync(chromiumPath, fs.constants.X_OK);
  } catch {
    return `no chromium at ${chromiumPath} (Debian: apt-get install chromium)`;
  }
  try {
    createRequire(import.meta.url).resolve('playwright-core');
  } catch {
    return 'playwright-core is not installed (npm ci --prefix tests/browser)';
  }
  return '';
}

// A browser with a new empty profile in a folder of its own under scratch;
// returns its context (close it to end the browser).
export async function launchBrowser(scratch) {
  const { chromium } = createRequire(import.meta.url)('playwright-core');
  const profile = fs.mkdtempSync(path.join(scratch, 'profile-'));
  return chromium.launchPersistentContext(profile, { executablePath: chromiumPath, headless: true, args: chromiumArgs });
}
