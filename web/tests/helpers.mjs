// Where the tests find the package, the native program they compare it with and the dev
// packages; each may be moved by an environment variable.
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const packageDir = process.env.SCHEDCONV_PACKAGE ?? path.join(root, 'build/wasm/package');
export const siteDir = process.env.SCHEDCONV_SITE ?? path.join(root, 'build/wasm/site');
export const oracle = process.env.SCHEDCONV_ORACLE ?? path.join(root, 'build/default/web/schedconv_oracle');
export const devModules = path.join(root, 'web/dev/node_modules');

export async function loadPackage() {
  const schedconv = await import(pathToFileURL(path.join(packageDir, 'index.mjs')).href);
  await schedconv.init();
  return schedconv;
}

// The native library's answers to the requests (arrays of fields), in order, read with the
// package's own zone files and the test's TZ.
export function ask(requests) {
  const input = requests.map((fields) => fields.join('\t')).join('\n') + '\n';
  const result = spawnSync(oracle, [], {
    input,
    encoding: 'utf8',
    env: { ...process.env, TZDIR: path.join(packageDir, 'zoneinfo') },
    maxBuffer: 64 << 20,
  });
  if (result.error) throw result.error;
  if (result.status !== 0) throw new Error(`${oracle} failed: ${result.stderr}`);
  const answers = result.stdout.trimEnd().split('\n').map((line) => JSON.parse(line));
  if (answers.length !== requests.length) throw new Error('the native program answered too few');
  return answers;
}

export const seconds = (iso) => Date.parse(iso) / 1000;
