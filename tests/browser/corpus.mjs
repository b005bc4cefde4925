// Generates a folder of plain texts that look like what people point docbase
// at: changelogs with mail addresses in angle brackets, manual pages with
// <options>, READMEs with <URL>s and long lines, copyright files with tabs,
// notes with HTML-looking words, one very long changelog. The same seed gives
// the same bytes. Used by tests/browser/browser_test.mjs and
// bench/browser_bench.

import fs from 'node:fs';
import path from 'node:path';

// A small deterministic generator (mulberry32).
function generator(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const below = (n) => Math.floor(next() * n);
  const pick = (list) => list[below(list.length)];
  return { next, below, pick };
}

const common = (
  'the of and to in is that for it as was with be by on not he this are or his from at which but have an they ' +
  'you were her she there been one all we their has would when if so no will can more other what about into ' +
  'than them only could new some these may then do first any my now such like our over man me even most made ' +
  'after also did many before must through back years where much your way well down should because each just ' +
  'those people how too little state good very make world still own see men work long get here between both ' +
  'life being under never day same another know while last might us great old year off come since against go ' +
  'came right used take three package version release build option file files user users text texts line lines ' +
  'value default support update fixed bug bugs change changes install configure library program source debian ' +
  'upstream patch patches manual page pages output input error errors warning report reports module server'
).split(' ');

const syllables = (
  'ka ro mi ta ne su lo va di pe zu ba ri mo te la fu gi no he ca sa po li de mu ve ki ra to ni ' +
  'be ju qu xa yo wi ze fo'
).split(' ');

const names = ['Jane Doe', 'John Smith', 'Ana Silva', 'Wei Chen', 'Olga Ivanova', 'Lars Berg', 'Amir Haddad'];
const months = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
const days = ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun'];
const foreign = ['café', 'naïve', 'Zürich', 'Ærøskøbing', 'привет', 'γλώσσα', 'señal', 'smörgåsbord'];

function writer(random) {
  // A rare word: two to four syllables, often one that no other text has.
  const rare = () => {
    let word = '';
    const count = 2 + random.below(3);
    for (let i = 0; i < count; i++) word += random.pick(syllables);
    return word;
  };
  const word = () => {
    const r = random.next();
    if (r < 0.55) return random.pick(common);
    if (r < 0.97) return rare();
    if (r < 0.985) return random.pick(foreign);
    return String(random.below(100000));
  };
  const mail = () => {
    const who = random.pick(names);
    const address = who.toLowerCase().replace(' ', '.') + '@' + rare() + '.org';
    return { who, line: `${who} <${address}>` };
  };
  const date = () =>
    `${random.pick(days)}, ${String(1 + random.below(28)).padStart(2, '0')} ${random.pick(months)} ` +
    `${2000 + random.below(25)} ${String(random.below(24)).padStart(2, '0')}:${String(random.below(60)).padStart(2, '0')}:00 +0000`;
  // A line of roughly the given number of words, punctuation attached.
  const sentence = (words) => {
    const parts = [];
    for (let i = 0; i < words; i++) {
      let w = word();
      if (i === 0) w = w[0].toUpperCase() + w.slice(1);
      if (random.next() < 0.08) w += ',';
      parts.push(w);
    }
    return parts.join(' ') + '.';
  };
  return { word, rare, mail, date, sentence };
}

function changelog(random, w, entries) {
  const lines = [];
  const pkg = w.rare();
  for (let e = 0; e < entries; e++) {
    lines.push(`${pkg} (${1 + random.below(9)}.${random.below(20)}-${1 + random.below(5)}) unstable; urgency=medium`);
    lines.push('');
    const items = 2 + random.below(5);
    for (let i = 0; i < items; i++) {
      lines.push(`  * ${w.sentence(8 + random.below(14))}`);
      if (random.next() < 0.3) lines.push(`    ${w.sentence(6 + random.below(10))} (Closes: #${random.below(999999)})`);
      if (random.next() < 0.2) lines.push(`    Thanks to ${w.mail().line} for the report.`);
    }
    lines.push('');
    lines.push(` -- ${w.mail().line}  ${w.date()}`);
    lines.push('');
  }
  return lines;
}

function manual(random, w) {
  const lines = [];
  const cmd = w.rare();
  lines.push(`${cmd.toUpperCase()}(1)                 General Commands Manual                 ${cmd.toUpperCase()}(1)`);
  lines.push('');
  lines.push('NAME');
  lines.push(`       ${cmd} - ${w.sentence(6)}`);
  lines.push('');
  lines.push('SYNOPSIS');
  lines.push(`       ${cmd} [--conflict=<style>] [-o <file>] [--] <path>...`);
  lines.push('');
  lines.push('OPTIONS');
  for (let i = 0; i < 6 + random.below(6); i++) {
    const option = w.rare();
    const form = random.pick([`--${option}=<${w.rare()}>`, `-${option[0]} <n>`, `--${option}`, `--${option}[=<when>]`]);
    lines.push(`       ${form}`);
    lines.push(`           ${w.sentence(10 + random.below(20))}`);
    if (random.next() < 0.3) lines.push(`           ${w.sentence(12 + random.below(12))} The default is <${w.rare()}>.`);
  }
  lines.push('       --conflict=<style>');
  lines.push(`           Choose the <style> of conflict markers: merge, diff3 or zdiff3. ${w.sentence(12)}`);
  lines.push('');
  lines.push('BUGS');
  lines.push(`       Report bugs to <bugs@${w.rare()}.org>. ${w.sentence(15)}`);
  return lines;
}

function readme(random, w) {
  const lines = [];
  lines.push(`${w.rare()} - ${w.sentence(5)}`);
  lines.push('='.repeat(30 + random.below(30)));
  lines.push('');
  for (let p = 0; p < 4 + random.below(4); p++) {
    // Paragraphs written as one long line, as many READMEs are.
    lines.push(w.sentence(30 + random.below(60)) + ' ' + w.sentence(10 + random.below(30)));
    lines.push('');
    if (random.next() < 0.5) lines.push(`See <https://www.${w.rare()}.org/${w.rare()}/> for ${w.sentence(5)}`);
    if (random.next() < 0.3) lines.push(`    $ ${w.rare()} --verbose <input> > <output> && echo done`);
  }
  return lines;
}

function copyright(random, w) {
  const lines = [];
  lines.push('Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/');
  lines.push(`Upstream-Name: ${w.rare()}`);
  lines.push(`Upstream-Contact: ${w.mail().line}`);
  lines.push('');
  for (let s = 0; s < 2 + random.below(3); s++) {
    lines.push(`Files:\t${w.rare()}/*\t${w.rare()}.c`);
    lines.push(`Copyright:\t${2000 + random.below(20)}-${2020 + random.below(5)} ${w.mail().line}`);
    lines.push(`License:\t${random.pick(['GPL-2+', 'BSD-3-clause', 'Expat', 'LGPL-2.1+'])}`);
    lines.push('');
  }
  for (let p = 0; p < 3; p++) {
    lines.push(` ${w.sentence(12 + random.below(10))}`);
    lines.push(' .');
  }
  return lines;
}

function notes(random, w) {
  const lines = [];
  for (let p = 0; p < 25 + random.below(15); p++) {
    lines.push(w.sentence(6 + random.below(16)));
    if (random.next() < 0.15) lines.push('');
  }
  return lines;
}

// The texts that hold what a plain text must not be taken for: markup that
// would hide the rest of the page, entities, tabs and quotes.
const special = {
  'style_sheet_notes.txt': (w) => [
    'Notes on the style sheet',
    '',
    'The old page had a <style> element in its head:',
    '<style>',
    '  body { color: black; }',
    '</style>',
    `Everything after it must still show: ${w.sentence(12)}`,
    `${w.sentence(20)}`,
  ],
  'script_warning.txt': (w) => [
    'Why the form broke',
    '',
    'A comment field held <script>alert(1)</script> and the preview ran it.',
    'Another held <script src=evil.js> without its end tag.',
    `${w.sentence(15)}`,
    `${w.sentence(25)}`,
  ],
  'bold_and_entities.txt': (w) => [
    'Markup that is only text here',
    '',
    'The word <b>important</b> was meant to be bold, and <i>this</i> italic.',
    'Entities stay as written: &amp; &lt;tag&gt; &nbsp; &copy; and AT&T, R&D.',
    'Arrows and comparisons: a -> b, c <- d, x < y > z, if (a && b || c).',
    'Lines with <pre> and </pre> and </body> and <!-- a comment --> in them.',
    'A table: <table border="1"><tr><td>cell</td></tr></table> and a link <a href="#3000">here</a>.',
    `${w.sentence(18)}`,
  ],
  'tabs_and_columns.txt': (w) => [
    'Name\tValue\tComment',
    'alpha\t1\tthe first',
    'beta\t22\tthe second one',
    'gamma\t333\t' + w.sentence(6),
    '\tindented by a tab',
    'words\tjoined\tby\ttabs\tonly',
  ],
  'no_words_here.txt': () => ['a b c', '', 'ok no', 'x -> y'],
  'double_quotes.txt': (w) => [
    'Quotes inside words: key="value", --format="%s %d" and x="1".',
    'A script in a comment: <script>alert("hello")</script>',
    `Words between quotes: "quoted" and "two words". ${w.sentence(8)}`,
  ],
  'empty.txt': () => [],
};

// The word that the browser test double-clicks; it occurs nowhere else than
// in the texts named here.
export const markerWord = 'lighthouse';

// The texts whose words hold double quotes.
export const quoteTexts = ['x_double_quotes.txt'];

// Writes the collection into folder. Returns { texts, markerHost,
// markerNext, longText }: texts as [{ name, lines }] in name order, the names
// of the text that holds the marker word three times and of the next one,
// which holds it once, and the name of the long text (empty without one).
// With long set, one text is a changelog of that many entries (about 160
// words each); with scale set, the generated texts are that many times as
// long (the special texts stay as they are).
export function makeCorpus(folder, { texts, seed = 17, long = 0, scale = 1 }) {
  const random = generator(seed);
  const w = writer(random);
  const made = [];
  const add = (name, lines) => made.push({ name, lines });
  const width = String(texts).length < 3 ? 3 : String(texts).length;
  const kinds = [changelog, manual, readme, copyright, notes];
  for (let i = 1; i <= texts; i++) {
    const kind = kinds[i % kinds.length];
    const lines = [];
    for (let k = 0; k < scale; k++) lines.push(...(kind === changelog ? changelog(random, w, 2 + random.below(3)) : kind(random, w)));
    const name = `t${String(i).padStart(width, '0')}_${kind.name}.txt`;
    add(name, lines);
  }
  // The marker word: three times on one page, well below its first screen, once
  // on the next text and once further on.
  const middle = Math.floor(texts / 2);
  const host = made[middle - 1];
  const pad = host.lines.length < 60 ? Array.from({ length: 60 - host.lines.length }, () => w.sentence(8)) : [];
  host.lines = [
    ...host.lines,
    ...pad,
    `The ${markerWord} keeper wrote: ${w.sentence(10)}`,
    `${w.sentence(12)} Then the ${markerWord} went dark.`,
    `${w.sentence(30)}`,
    `A second ${markerWord} stood on the far cape. ${w.sentence(6)}`,
  ];
  made[middle].lines.push(`The ${markerWord} of ${w.rare()} is open to visitors.`);
  made[texts - 3].lines.push(`Old ${markerWord} logs, ${w.sentence(6)}`);
  for (const [name, make] of Object.entries(special)) add(`x_${name}`, make(w));
  // A file name that must be shown escaped in the contents page.
  add('x_Q&A <draft> notes.txt', ['Questions & answers <draft>', w.sentence(10)]);
  if (long > 0) add('x_long_changelog.txt', changelog(random, w, long));
  made.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  fs.mkdirSync(folder, { recursive: true });
  for (const text of made) {
    const body = text.lines.length === 0 ? '' : text.lines.join('\n') + '\n';
    fs.writeFileSync(path.join(folder, text.name), body);
  }
  return {
    texts: made,
    markerHost: host.name,
    markerNext: made.find((t) => t.name > host.name).name,
    longText: long > 0 ? 'x_long_changelog.txt' : '',
  };
}
