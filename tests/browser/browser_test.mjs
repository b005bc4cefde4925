// The document base in a real browser: Debian's chromium driven by
// playwright-core. Generates a collection that the default page budget must
// split (a few hundred texts, one very long text, texts with <style>,
// <script>, <b>, tabs, entities and mail addresses in angle brackets), runs
// `docbase --yes TEXTS -o OUT` with the defaults, opens the pages from
// file:// and checks what a reader meets:
//   - the largest page of every kind and a sample of the others load and
//     draw a frame within a time limit;
//   - a real double click on a word opens its page at the word, every
//     occurrence highlighted and its navigation shown;
//   - the >, i, s and >> links of an occurrence, an entry of a key-word index
//     page, a line of a word search page and an entry of every all-words
//     index part land on an element with the id they name;
//   - the contents page names every text, and every line of every text shows
//     on its reading page (or its parts) as written, angle brackets included,
//     double quotes too (a test of its own).
//
//   node tests/browser/browser_test.mjs path/to/docbase
//
// Skips (exit 77) with one line when chromium or playwright-core is missing,
// unless DOCBASE_REQUIRE_BROWSER=1, which makes that a failure.
// DOCBASE_BROWSER_SECONDS sets the time limit of a page (default 6).
// DOCBASE_KEEP_BROWSER_TEST=1 keeps the generated texts and base.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { browserMissing, launchBrowser } from './browser.mjs';
import { makeCorpus, markerWord, quoteTexts } from './corpus.mjs';

const pageSeconds = Number(process.env.DOCBASE_BROWSER_SECONDS || 6);

const docbase = process.argv[2];
if (!docbase || !fs.existsSync(docbase)) {
  console.error('usage: node browser_test.mjs path/to/docbase');
  process.exit(2);
}
const missing = browserMissing();
if (missing) {
  if (process.env.DOCBASE_REQUIRE_BROWSER === '1') {
    console.error(`browser_test: ${missing}; DOCBASE_REQUIRE_BROWSER=1, so this fails instead of skipping`);
    process.exit(1);
  }
  console.log(`browser_test skipped: ${missing}`);
  process.exit(77);
}

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'docbase-browser-'));
const textsDir = path.join(scratch, 'texts');
const out = path.join(scratch, 'out');
let corpus;
let context;
let files; // every file of the base: [{ name, size }]

const urlOf = (name) => 'file://' + path.join(out, name);
const byKind = {
  'reading page': /^page_\d+\.htm$/,
  'key-word index page': /^i_\d+\.htm$/,
  'word search page': /^s_\d+\.htm$/,
  'all-words index part': /^index(_\d+)?\.htm$/,
  'contents page': /^files_list\.htm$/,
};
const numberIn = (name) => Number((name.match(/\d+/) || ['1'])[0]);
const indexParts = () =>
  files.filter((f) => byKind['all-words index part'].test(f.name)).sort((a, b) => numberIn(a.name) - numberIn(b.name));

before(async () => {
  corpus = makeCorpus(textsDir, { texts: 240, long: 200 });
  const run = spawnSync(docbase, ['--yes', textsDir, '-o', out], { encoding: 'utf8', timeout: 120_000 });
  assert.equal(run.status, 0, `docbase failed:\n${run.stdout}\n${run.stderr}`);
  files = fs.readdirSync(out).map((name) => ({ name, size: fs.statSync(path.join(out, name)).size }));
  context = await launchBrowser(scratch);
});

after(async () => {
  if (context) await context.close();
  if (process.env.DOCBASE_KEEP_BROWSER_TEST === '1') console.log(`kept ${scratch}`);
  else fs.rmSync(scratch, { recursive: true, force: true });
});

const loadLimit = () => ({ waitUntil: 'load', timeout: pageSeconds * 3000 });

// Tabs that hold a page of the base, by file name, the most recently used
// last; a few are kept, so that a large page is loaded once.
const tabs = new Map();
async function keepTab(file, tab) {
  if (tabs.has(file)) await tabs.get(file).close();
  tabs.delete(file);
  tabs.set(file, tab);
  while (tabs.size > 12) {
    const [oldest, old] = tabs.entries().next().value;
    tabs.delete(oldest);
    await old.close();
  }
}
async function tabFor(file) {
  const kept = tabs.get(file);
  if (kept) {
    tabs.delete(file);
    tabs.set(file, kept);
    return kept;
  }
  const tab = await context.newPage();
  await tab.goto(urlOf(file), loadLimit());
  await keepTab(file, tab);
  return tab;
}

// Opens a page in a fresh tab; returns the milliseconds to the load event and
// to the first frame drawn after it.
async function timedOpen(file) {
  const tab = await context.newPage();
  const start = Date.now();
  try {
    await tab.goto(urlOf(file), loadLimit());
  } catch (error) {
    await tab.close();
    throw error;
  }
  const loaded = Date.now();
  await tab.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))));
  const frame = Date.now() - loaded;
  await keepTab(file, tab);
  return { load: loaded - start, frame };
}

// Where the tab's address points: whether an element with the fragment's id
// exists and stands in the window.
async function landing(tab) {
  await tab
    .waitForFunction(
      () => {
        const at = document.getElementById(decodeURIComponent(location.hash.slice(1)));
        if (!at) return false;
        const box = at.getBoundingClientRect();
        return box.top >= 0 && box.top <= innerHeight;
      },
      null,
      { timeout: 3000 },
    )
    .catch(() => {});
  return tab.evaluate(() => {
    const id = decodeURIComponent(location.hash.slice(1));
    const at = document.getElementById(id);
    const box = at ? at.getBoundingClientRect() : null;
    return { id, file: location.pathname.split('/').pop(), found: !!at, inView: !!box && box.top >= 0 && box.top <= innerHeight };
  });
}

// Follows a local link (relative to the page it was found on) in a tab that
// holds its page and checks that it lands on an element with the id it names.
async function checkLink(href, from, what) {
  const url = new URL(href, urlOf(from));
  const tab = await tabFor(path.basename(url.pathname));
  await tab.goto(url.href, loadLimit());
  const at = await landing(tab);
  assert.ok(at.id, `${what}: ${href} (on ${from}) names no element`);
  assert.ok(at.found, `${what}: ${href} (on ${from}) names id "${at.id}", which ${at.file} does not have`);
  assert.ok(at.inView, `${what}: ${href} (on ${from}): ${at.file} does not open at "${at.id}"`);
}

// The contents page's entries: every link to a reading page with the text
// that follows it on its line.
async function contentsEntries() {
  const tab = await tabFor('files_list.htm');
  const entries = await tab.evaluate(() => {
    const found = [];
    for (const link of document.querySelectorAll('a[href]')) {
      const href = link.getAttribute('href');
      if (!/^page_\d+\.htm$/.test(href)) continue;
      let label = link.textContent;
      for (let node = link.nextSibling; node; node = node.nextSibling) {
        if (node.nodeName === 'BR' || (node.nodeName === 'A' && /^page_/.test(node.getAttribute('href') || ''))) break;
        label += node.textContent;
      }
      found.push({ page: href, label });
    }
    return found;
  });
  return entries;
}

const pagesOf = (entries, name) => entries.filter((e) => e.label.includes(name)).map((e) => e.page);

test('the collection is split by the default budget: no page over it, groups, index parts, a long text in parts', async () => {
  const over = files.filter((f) => f.size > 2 * 1048576).map((f) => `${f.name} (${f.size} bytes)`);
  assert.deepEqual(over, [], 'pages over the default budget of 2M');
  const count = (re) => files.filter((f) => re.test(f.name)).length;
  assert.ok(count(byKind['key-word index page']) >= 3, 'fewer than three groups: the budget did not close a group');
  assert.ok(indexParts().length >= 2, 'index.htm is one file: the all-words index was not written in parts');
  const entries = await contentsEntries();
  assert.ok(pagesOf(entries, corpus.longText).length >= 2, `${corpus.longText} is not named on two or more pages`);
});

test('the largest page of every kind and a sample of the others load and draw in time', async (t) => {
  const slow = [];
  for (const [kind, re] of Object.entries(byKind)) {
    const ofKind = files.filter((f) => re.test(f.name)).sort((a, b) => b.size - a.size);
    assert.ok(ofKind.length > 0, `no ${kind} in the base`);
    // The largest, one of middle size and the smallest.
    const sample = [ofKind[0], ofKind[Math.floor(ofKind.length / 2)], ofKind[ofKind.length - 1]];
    for (const file of new Set(sample)) {
      const size = `${(file.size / 1048576).toFixed(2)} MiB`;
      try {
        const { load, frame } = await timedOpen(file.name);
        t.diagnostic(`${kind} ${file.name} (${size}): load ${load} ms, frame +${frame} ms`);
        if (load + frame > pageSeconds * 1000) slow.push(`${file.name} (${size}): ${load} + ${frame} ms`);
      } catch (error) {
        slow.push(`${file.name} (${size}): ${error.message.split('\n')[0]}`);
      }
    }
  }
  assert.deepEqual(slow, [], `pages over ${pageSeconds} s to the load event and a frame`);
});

// Opens the reading page of the text that holds the marker word three times
// and double-clicks the marker's first occurrence. Returns the new window and
// the marker's word id.
async function doubleClickMarker() {
  const entries = await contentsEntries();
  const [host] = pagesOf(entries, corpus.markerHost);
  assert.ok(host, `${corpus.markerHost} is not named in the contents page`);
  const tab = await context.newPage();
  await tab.goto(urlOf(host), loadLimit());
  const word = tab.locator('span[ondblclick]', { hasText: new RegExp(`^${markerWord}$`) }).first();
  const id = await word.getAttribute('id');
  assert.match(id, /^id\d+$/, `"${markerWord}" on ${host} is no word target`);
  const [opened] = await Promise.all([context.waitForEvent('page'), word.dblclick()]);
  await opened.waitForLoadState('load');
  await tab.close();
  return { opened, id, host };
}

test('a double click on a word opens its page at the word, every occurrence highlighted, its navigation shown', async () => {
  const { opened, id, host } = await doubleClickMarker();
  try {
    const url = new URL(opened.url());
    assert.equal(url.pathname.split('/').pop(), host);
    assert.equal(url.hash, `#${id}`);
    const at = await landing(opened);
    assert.ok(at.found && at.inView, `the page did not open at the first "${markerWord}"`);
    const seen = await opened.evaluate((id) => {
      const style = (e) => getComputedStyle(e);
      const words = [...document.querySelectorAll('span[ondblclick]')];
      const plain = words.find((e) => e.id !== id);
      const marked = words.filter((e) => e.id === id);
      const navigations = [...document.querySelectorAll('span[hidden]')];
      return {
        scrolled: scrollY,
        plain: { color: style(plain).color, size: parseFloat(style(plain).fontSize) },
        marked: marked.map((e) => ({ color: style(e).color, weight: Number(style(e).fontWeight), size: parseFloat(style(e).fontSize) })),
        shown: navigations.filter((e) => e.id === id).map((e) => e.checkVisibility() && e.innerText.trim()),
        otherShown: navigations.filter((e) => e.id !== id && e.checkVisibility()).length,
        otherCount: navigations.filter((e) => e.id !== id).length,
      };
    }, id);
    assert.ok(seen.scrolled > 0, 'the word stands below the first screen, yet the page did not scroll to it');
    assert.equal(seen.marked.length, 3, `"${markerWord}" stands three times on ${host}`);
    for (const m of seen.marked) {
      assert.notEqual(m.color, seen.plain.color, 'an occurrence is not in the highlight colour');
      assert.ok(m.weight >= 700, 'an occurrence is not bold');
      assert.ok(m.size > seen.plain.size, 'an occurrence is not larger than the other words');
    }
    assert.equal(seen.shown.length, 3, 'not every occurrence has its navigation');
    for (const text of seen.shown) assert.match(text || '', /^\(\d+\)\(/, 'a navigation of the word is not shown');
    assert.ok(seen.otherCount > 0, 'the other words have no navigation to stay hidden');
    assert.equal(seen.otherShown, 0, 'the navigation of other words is shown too');
  } finally {
    await opened.close();
  }
});

test('the >, i, s and >> links of an occurrence land on the element they name', async () => {
  const { opened, id } = await doubleClickMarker();
  try {
    const start = opened.url();
    const navigation = opened.locator(`span[hidden][id="${id}"]`).first();
    const expected = { '>': /^#id\d+_2$/, i: /^i_\d+\.htm#id\d+$/, s: /^s_\d+\.htm#id\d+_1$/, '>>': /^page_\d+\.htm#id\d+$/ };
    for (const [label, form] of Object.entries(expected)) {
      const link = navigation.locator('a', { hasText: new RegExp(`^${label}\\)?,?$`) });
      assert.equal(await link.count(), 1, `the first "${markerWord}" has no "${label}" link`);
      const href = await link.getAttribute('href');
      assert.match(href, form, `the "${label}" link`);
      // A real click on the shown link, as a reader would.
      const target = new URL(href, start).href;
      await Promise.all([opened.waitForURL(target, loadLimit()), link.click()]);
      const at = await landing(opened);
      assert.ok(at.found, `the "${label}" link ${href} names "${at.id}", which ${at.file} does not have`);
      assert.ok(at.inView, `the "${label}" link ${href} does not open ${at.file} at "${at.id}"`);
      if (label === '>>') assert.equal(at.id, id, 'the >> link leads to another word');
      await opened.goto(start, loadLimit());
    }
  } finally {
    await opened.close();
  }
});

// The local links of the entry that begins at the n-th element matching
// first, up to the next such element.
async function entryLinks(file, first, which) {
  const tab = await tabFor(file);
  const links = await tab.evaluate(
    ([first, which]) => {
      const all = [...document.querySelectorAll('a[href], span[id]')];
      const starts = all.map((e, i) => (e.matches(first) ? i : -1)).filter((i) => i >= 0);
      const at = starts[Math.floor(which * (starts.length - 1))];
      if (at === undefined) return [];
      const found = [all[at].getAttribute('href') || '#' + all[at].id];
      for (let i = at + 1; i < all.length && !all[i].matches(first); i++) {
        const href = all[i].getAttribute('href');
        if (href && !/^[a-z]+:/.test(href)) found.push(href);
      }
      return found.filter((h) => h && h !== '#');
    },
    [first, which],
  );
  return links;
}

// The local links of the middle line of a word search page: the links of its
// first word and its link block (i_, index, files_list).
async function searchLineLinks(file) {
  const tab = await tabFor(file);
  const links = await tab.evaluate(() => {
    const all = [...document.querySelectorAll('a[href]')].map((a) => a.getAttribute('href'));
    const ends = all.map((h, i) => (h.startsWith('files_list.htm#') ? i : -1)).filter((i) => i >= 0);
    const end = ends[Math.floor(ends.length / 2)];
    if (end === undefined) return [];
    return all.slice(Math.max(0, end - 2), end + 1);
  });
  return links;
}

test('an entry of a key-word index page and a line of a word search page land where their links say', async () => {
  const largest = (re) => files.filter((f) => re.test(f.name)).sort((a, b) => b.size - a.size)[0].name;
  const iPage = largest(byKind['key-word index page']);
  const entry = await entryLinks(iPage, 'a[id][href^="page_"]', 0.5);
  const forms = [/^page_\d+\.htm#id\d+$/, /^s_\d+\.htm#id\d+_\d+$/, /^index(_\d+)?\.htm#id\d+$/, /^files_list\.htm#page_\d+\.htm$/];
  for (const form of forms) assert.ok(entry.some((h) => form.test(h)), `the entry ${entry.join(' ')} of ${iPage} has no link like ${form}`);
  for (const href of entry) await checkLink(href, iPage, `entry of ${iPage}`);
  const sPage = largest(byKind['word search page']);
  const line = await searchLineLinks(sPage);
  assert.ok(line.length >= 3, `the middle line of ${sPage} has too few links: ${line.join(' ')}`);
  for (const href of line) await checkLink(href, sPage, `line of ${sPage}`);
});

test('index.htm links every part; an entry of every all-words index part lands where it says', async () => {
  const parts = indexParts().map((f) => f.name);
  const index = await tabFor('index.htm');
  const linked = await index.evaluate(() => [...document.querySelectorAll('a[href]')].map((a) => a.getAttribute('href')));
  for (const part of parts.slice(1)) assert.ok(linked.includes(part), `index.htm has no link to ${part}`);
  for (const part of parts) {
    const entry = await entryLinks(part, 'a[id][href^="i_"]', 0.5);
    assert.ok(entry.length > 0, `${part} has no entry`);
    await checkLink(entry[0], part, `entry of ${part}`);
  }
});

// Whether a line shown by the browser reads as the line of a text: the same
// characters, the words in the same order, and a blank at least wherever the
// text has one. The pages may add a blank beside a word (a word and the text
// around it stand on lines of their own in the page's source).
function showsAs(shown, want) {
  const line = Array.from(shown);
  const blank = (c) => /\s/.test(c);
  let i = 0;
  for (const [k, word] of want.split(/\s+/).filter(Boolean).entries()) {
    const gap = i;
    while (i < line.length && blank(line[i])) i++;
    if (k > 0 && i === gap) return false;
    for (const c of word) {
      while (i < line.length && blank(line[i])) i++;
      if (line[i] !== c) return false;
      i++;
    }
  }
  return line.slice(i).every(blank);
}

// What each reading page shows, by the browser's parser and layout: the page
// parsed with DOMParser and put into a tab's document, whose innerText then
// holds what the page shows (hidden navigations and the page's title left
// out); as lines, blanks squeezed. Two tabs share the pages.
let shownPages;
async function shownLines(entries) {
  if (shownPages) return shownPages;
  shownPages = new Map();
  const queue = [...new Set(entries.map((e) => e.page))];
  const reader = async () => {
    const tab = await context.newPage();
    for (let page; (page = queue.shift()); ) {
      const html = fs.readFileSync(path.join(out, page), 'utf8');
      const text = await tab.evaluate((html) => {
        const parsed = new DOMParser().parseFromString(html, 'text/html');
        const box = document.createElement('div');
        box.append(...parsed.body.childNodes);
        document.body.replaceChildren(box);
        return box.innerText;
      }, html);
      shownPages.set(page, text.split('\n').map(squeezed).filter(Boolean));
    }
    await tab.close();
  };
  await Promise.all([reader(), reader()]);
  return shownPages;
}
const squeezed = (s) => s.replace(/\s+/g, ' ').trim();

// The texts that are not named in the contents page or whose lines do not
// show, in order, on the pages named with them.
async function notShown(texts) {
  const entries = await contentsEntries();
  const shown = await shownLines(entries);
  const problems = [];
  for (const text of texts) {
    const pages = pagesOf(entries, text.name);
    if (pages.length === 0) {
      problems.push(`${text.name}: not named in the contents page`);
      continue;
    }
    const lines = pages.flatMap((page) => shown.get(page));
    let at = 0;
    for (const [number, raw] of text.lines.entries()) {
      const want = squeezed(raw);
      if (!want) continue;
      let found = at;
      while (found < lines.length && !showsAs(lines[found], want)) found++;
      if (found === lines.length) {
        const first = want.split(' ')[0];
        const near = lines.slice(at).find((line) => line.startsWith(first)) ?? lines[at] ?? '';
        problems.push(`${text.name} line ${number + 1} is not shown as written on ${pages.join(', ')}:\n    want: ${want.slice(0, 160)}\n    seen: ${near.slice(0, 160)}`);
        break;
      }
      at = found + 1;
    }
  }
  return problems;
}

test('the contents page names every text, and every line of every text shows on its pages as written', async () => {
  const problems = await notShown(corpus.texts.filter((t) => !quoteTexts.includes(t.name)));
  assert.deepEqual(problems.slice(0, 12), [], `${problems.length} texts not shown as written (the first 12 above)`);
});

test('words with double quotes in them show as written', async () => {
  const problems = await notShown(corpus.texts.filter((t) => quoteTexts.includes(t.name)));
  assert.deepEqual(problems, []);
});
