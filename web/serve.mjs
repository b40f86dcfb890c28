// Serves the built page on 127.0.0.1: node web/serve.mjs ROOT [--port N] [--mount /PREFIX=FOLDER]...
// Plain static files with the types a browser needs (wasm compiles while it downloads).
import {createServer} from 'node:http';
import {createReadStream, statSync} from 'node:fs';
import {extname, join, normalize, resolve, sep} from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml', '.txt': 'text/plain; charset=utf-8',
};

export function serve(root, {port = 8080, mounts = {}} = {}) {
  const folders = [...Object.entries(mounts), ['/', root]].map(([prefix, folder]) => [prefix, resolve(folder)]);
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const [prefix, folder] = folders.find(([p]) => path === p || path.startsWith(p.endsWith('/') ? p : p + '/'));
    let file = normalize(join(folder, path.slice(prefix.length)));
    if (!file.startsWith(folder)) {
      response.writeHead(403).end();
      return;
    }
    try {
      if (statSync(file).isDirectory()) file = join(file, 'index.html');
      const size = statSync(file).size;
      response.writeHead(200, {'Content-Type': types[extname(file)] || 'application/octet-stream',
                               'Content-Length': size, 'Cache-Control': 'no-cache'});
      createReadStream(file).pipe(response);
    } catch {
      response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found: ' + path + '\n');
    }
  });
  return new Promise((done, failed) => {
    server.once('error', failed);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const root = args.shift();
  let port = 8080;
  const mounts = {};
  while (args.length > 0) {
    const option = args.shift();
    if (option === '--port') port = Number(args.shift());
    else if (option === '--mount') {
      const [prefix, folder] = args.shift().split('=');
      mounts[prefix] = folder;
    } else {
      console.error('serve.mjs: unknown option ' + option);
      process.exit(2);
    }
  }
  await serve(root, {port, mounts});
  console.log(`Kivo is at http://127.0.0.1:${port}/`);
}
