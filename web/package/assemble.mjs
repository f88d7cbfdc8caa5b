// Assembles the npm package and the page from the module's glue and bytes, the package's
// interface (api.js), its declarations and the zoneinfo tree:
//   node assemble.mjs --glue schedconv.js --zoneinfo DIR --version X.Y.Z --sources web/
//                     --package OUT --site OUT
// The glue is a script; the package wraps one copy as an ES module and one as CommonJS, each
// with the file reader of its hosts.
import fs from 'node:fs';
import path from 'node:path';

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].slice(2)] = process.argv[i + 1];
for (const name of ['glue', 'zoneinfo', 'version', 'sources', 'package', 'site']) {
  if (!args[name]) throw new Error(`assemble.mjs: --${name} is missing`);
}

const glue = fs.readFileSync(args.glue, 'utf8');
const api = fs.readFileSync(path.join(args.sources, 'package/api.js'), 'utf8');
const declarations = fs.readFileSync(path.join(args.sources, 'package/index.d.ts'), 'utf8');

// Every file of the tree, as a path below it, in byte order.
function walk(dir, prefix = '') {
  const files = [];
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const relative = prefix + entry.name;
    if (entry.isDirectory()) files.push(...walk(path.join(dir, entry.name), `${relative}/`));
    else files.push(relative);
  }
  return files;
}
const zoneFiles = walk(args.zoneinfo).sort();

const header = `// schedconv ${args.version}: schedules as texts, runs and rules, from the library compiled to
// WebAssembly. Generated from web/package; the module's glue first, then the interface.
`;
const zoneList = `const SCHEDCONV_ZONE_FILES = ${JSON.stringify(zoneFiles)};\n`;

// In Node the package's files are read from its folder; in a browser they are fetched beside
// the module, and a zone not fetched ahead is read with a synchronous request when first used.
const browserRead = `
function schedconvBytesOfText(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
  return bytes;
}
function schedconvBrowserHost(base) {
  const cache = new Map();
  const known = new Set(SCHEDCONV_ZONE_FILES);
  return {
    async loadBinary() {
      const response = await fetch(new URL('schedconv.wasm', base));
      if (!response.ok) throw new Error('schedconv: the module schedconv.wasm could not be fetched');
      return new Uint8Array(await response.arrayBuffer());
    },
    readZone(file) {
      if (cache.has(file)) return cache.get(file);
      const request = new XMLHttpRequest();
      request.open('GET', new URL('zoneinfo/' + file, base).href, false);
      request.overrideMimeType('text/plain; charset=x-user-defined');
      request.send();
      if (request.status !== 200) return null;
      const bytes = schedconvBytesOfText(request.responseText);
      cache.set(file, bytes);
      return bytes;
    },
    async fetchZone(file) {
      if (!known.has(file) || cache.has(file)) return;
      const response = await fetch(new URL('zoneinfo/' + file, base));
      if (response.ok) cache.set(file, new Uint8Array(await response.arrayBuffer()));
    },
  };
}
`;

const esm = `${header}${glue}
${zoneList}${browserRead}
${api}
const schedconvIsNode = typeof process === 'object' && process !== null &&
  typeof process.versions === 'object' && process.versions !== null &&
  typeof process.versions.node === 'string' && typeof window === 'undefined';
function schedconvNodeHost(base) {
  let fs = null;
  return {
    async loadBinary() {
      fs = await import(/* webpackIgnore: true */ 'node:fs');
      return new Uint8Array(fs.readFileSync(new URL('schedconv.wasm', base)));
    },
    readZone(file) {
      try {
        return new Uint8Array(fs.readFileSync(new URL('zoneinfo/' + file, base)));
      } catch (error) {
        return null;
      }
    },
    async fetchZone() {},
  };
}
const schedconv = createSchedConvApi(createSchedConvModule,
  schedconvIsNode ? schedconvNodeHost(import.meta.url) : schedconvBrowserHost(import.meta.url),
  SCHEDCONV_ZONE_FILES);
export const { init, Schedule, ScheduleError, WeekDay, importRules, zoneNames, preloadZones, ranges, memoryInUse } = schedconv;
export default schedconv;
`;

const cjs = `${header}'use strict';
${glue}
${zoneList}
${api}
const schedconv = createSchedConvApi(createSchedConvModule, (() => {
  const fs = require('fs');
  const path = require('path');
  return {
    async loadBinary() {
      return new Uint8Array(fs.readFileSync(path.join(__dirname, 'schedconv.wasm')));
    },
    readZone(file) {
      try {
        return new Uint8Array(fs.readFileSync(path.join(__dirname, 'zoneinfo', file)));
      } catch (error) {
        return null;
      }
    },
    async fetchZone() {},
  };
})(), SCHEDCONV_ZONE_FILES);
module.exports = Object.assign({ default: schedconv }, schedconv);
`;

const manifest = {
  name: 'schedconv',
  version: args.version,
  description: 'Recurring schedules as records, texts, runs and job rules: the SchedConv library compiled to WebAssembly',
  main: './index.cjs',
  module: './index.mjs',
  types: './index.d.cts',
  exports: {
    '.': {
      import: { types: './index.d.mts', default: './index.mjs' },
      require: { types: './index.d.cts', default: './index.cjs' },
    },
    './schedconv.wasm': './schedconv.wasm',
    './zoneinfo/*': './zoneinfo/*',
    './package.json': './package.json',
  },
  files: ['index.mjs', 'index.cjs', 'index.d.mts', 'index.d.cts', 'schedconv.wasm', 'zoneinfo'],
  sideEffects: false,
  engines: { node: '>=18' },
};

function write(file, text) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, text);
}

function copyTree(from, to) {
  fs.rmSync(to, { recursive: true, force: true });
  fs.cpSync(from, to, { recursive: true, dereference: true });
}

const pkg = args.package;
fs.rmSync(pkg, { recursive: true, force: true });
write(path.join(pkg, 'index.mjs'), esm);
write(path.join(pkg, 'index.cjs'), cjs);
write(path.join(pkg, 'index.d.mts'), declarations);
write(path.join(pkg, 'index.d.cts'), declarations);
fs.copyFileSync(args.glue.replace(/\.js$/, '.wasm'), path.join(pkg, 'schedconv.wasm'));
copyTree(args.zoneinfo, path.join(pkg, 'zoneinfo'));
// Written last: it stands for the whole package in the build's rules.
write(path.join(pkg, 'package.json'), `${JSON.stringify(manifest, null, 2)}\n`);

// The page: its own files, and beside them the package's module and zone files.
const site = args.site;
fs.rmSync(site, { recursive: true, force: true });
copyTree(path.join(args.sources, 'site'), site);
// The module as index.js: every static file server knows that type, not all know .mjs.
fs.mkdirSync(path.join(site, 'schedconv'), { recursive: true });
fs.copyFileSync(path.join(pkg, 'index.mjs'), path.join(site, 'schedconv', 'index.js'));
fs.copyFileSync(path.join(pkg, 'schedconv.wasm'), path.join(site, 'schedconv', 'schedconv.wasm'));
copyTree(path.join(pkg, 'zoneinfo'), path.join(site, 'schedconv', 'zoneinfo'));
const index = path.join(site, 'index.html');
fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replaceAll('@VERSION@', args.version));
