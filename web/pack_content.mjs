// Packs the content a native build made for the page, in parts, so that the menu does not wait
// for every island:
//   node web/pack_content.mjs CONTENT OUT
// writes OUT/<part>.data, a part's files one after another, and OUT/parts.json, each part's size
// and its files (paths under the content folder) with where each lies in the part's data. The
// page (page/page.js) loads the start part before the game starts and any other part the first
// time the game asks for one of its files (engine/assets/content_parts.h).
//
// The split follows the catalog, so a new island or asset needs no change here:
// - every island (a catalog entry of kind "island", "Islands/<Island>") has a part of its own,
//   named after it: the island's file, every asset whose address ends in a name beginning with
//   the island's ("Atlasses/<Island>Patterns", "Music/<Island>SS"; on Fluorescent also
//   "Atlasses/FluorescentBackground"), and the patterns its packs name ("Patterns/<spritePath>");
// - a file goes with the files of the same name in its folder (an atlas's image with its index,
//   an island's picture with the island);
// - everything else is the start part: the catalog, the UI atlas, the sound effects, the menu's
//   and the gallery's music, the pegboards and the streaming assets, which is what the start-up
//   and the menu read. A file that two islands claim stays there too.
import {mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {dirname, join, parse, relative} from 'node:path';

export const startPart = 'start';

function filesUnder(folder) {
  return readdirSync(folder, {withFileTypes: true}).flatMap((entry) => {
    const path = join(folder, entry.name);
    return entry.isDirectory() ? filesUnder(path) : [path];
  });
}

// The files of the same name in the same folder: "atlases/UI" for atlases/UI.json and UI.png.
const stem = (file) => {
  const {dir, name} = parse(file);
  return dir === '' ? name : dir + '/' + name;
};

// Part name by stem, for the stems the islands claim.
function islandStems(content) {
  const catalog = JSON.parse(readFileSync(join(content, 'catalog.json'), 'utf8')).assets;
  const fileOf = new Map(catalog.map((entry) => [entry.address, entry.file]));
  const claims = new Map();
  const claim = (file, island) => {
    if (file === undefined) return;
    const owners = claims.get(stem(file)) || new Set();
    claims.set(stem(file), owners.add(island));
  };
  for (const entry of catalog.filter((asset) => asset.kind === 'island')) {
    const island = entry.address.split('/').pop();
    claim(entry.file, island);
    for (const other of catalog) {
      if (other.address.split('/').pop().startsWith(island)) claim(other.file, island);
    }
    const asset = JSON.parse(readFileSync(join(content, entry.file), 'utf8'));
    for (const pack of asset.packs || []) {
      for (const pattern of pack.patterns || []) claim(fileOf.get('Patterns/' + pattern.spritePath), island);
    }
  }
  return new Map([...claims].filter(([, owners]) => owners.size === 1).map(([key, owners]) => [key, [...owners][0]]));
}

// The parts in order, the start part first, each with its files sorted by path.
export function splitContent(content) {
  const owners = islandStems(content);
  const parts = new Map([[startPart, []]]);
  for (const path of filesUnder(content).map((file) => relative(content, file)).sort()) {
    const part = owners.get(stem(path)) || startPart;
    if (!parts.has(part)) parts.set(part, []);
    parts.get(part).push(path);
  }
  return parts;
}

function pack(content, out) {
  rmSync(out, {recursive: true, force: true});
  mkdirSync(out, {recursive: true});
  const index = {parts: []};
  for (const [name, files] of splitContent(content)) {
    const chunks = [];
    let size = 0;
    const entries = files.map((path) => {
      const bytes = readFileSync(join(content, path));
      chunks.push(bytes);
      size += bytes.length;
      return {path, start: size - bytes.length, end: size};
    });
    writeFileSync(join(out, name + '.data'), Buffer.concat(chunks));
    index.parts.push({name, size, files: entries});
  }
  writeFileSync(join(out, 'parts.json'), JSON.stringify(index));
  for (const part of index.parts) console.log(`${part.name}: ${part.files.length} files, ${(part.size / 1e6).toFixed(1)} MB`);
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [content, out] = process.argv.slice(2);
  if (!content || !out || !statSync(join(content, 'catalog.json'), {throwIfNoEntry: false})) {
    console.error('usage: node web/pack_content.mjs CONTENT OUT (CONTENT holds catalog.json)');
    process.exit(2);
  }
  pack(content, out);
}
