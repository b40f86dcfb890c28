// Starts the game in the page: its command line from the address, the player's data folder
// on IndexedDB, the content's start part, then the game itself (kivo.js).
'use strict';

(function () {
  const message = document.getElementById('message');
  const progress = document.getElementById('progress');
  const dataFolder = '/data';

  function say(text) {
    message.textContent = text;
    message.style.display = 'flex';
  }

  if (!document.createElement('canvas').getContext('webgl2')) {
    say('Kivo needs a browser that can draw with WebGL 2. Please open it in an up-to-date browser.');
    return;
  }

  // ?headless&demo=/shots&size=320x200 is `kivo --headless --demo /shots --size 320x200`;
  // script=FILE fetches FILE from this server and plays it.
  const address = new URLSearchParams(location.search);
  const args = [];
  let scriptUrl = null;
  for (const [name, value] of address) {
    if (name === 'script') {
      scriptUrl = value;
      args.push('--script', '/scripts/' + value.split('/').pop());
    } else {
      args.push('--' + name);
      if (value !== '') args.push(value);
    }
  }
  if (!address.has('data-dir') && !address.has('demo')) args.push('--data-dir', dataFolder);

  // What the page knows of the game, for the player's browser and for tests.
  const game = window.kivo = {log: [], exitStatus: null, started: false, frames: 0, time: 0, readyScenes: [],
                              saves: 0, saving: false, changes: 0, stored: 0, contentArrived: [], offlineReady: false};

  // Every change under the data folder goes to IndexedDB right after it is made. changes counts
  // them; stored is how many of them IndexedDB holds, known once a sync that began after them
  // has ended (KeptWrites in the engine tells the game).
  let syncAgain = false;
  function persist() {
    if (game.saving) {
      syncAgain = true;
      return;
    }
    game.saving = true;
    const upTo = game.changes;
    FS.syncfs(false, (error) => {
      game.saving = false;
      if (error) {
        console.error('Could not save to IndexedDB: ' + error);
      } else {
        game.saves += 1;
        game.stored = Math.max(game.stored, upTo);
      }
      if (syncAgain) {
        syncAgain = false;
        persist();
      }
    });
  }
  function watchDataFolder() {
    const inData = (path) => typeof path === 'string' && (path === dataFolder || path.startsWith(dataFolder + '/'));
    const schedule = () => {
      game.changes += 1;
      Promise.resolve().then(persist);
    };
    const close = FS.close;
    FS.close = function (stream) {
      const wrote = stream && (stream.flags & 3) !== 0 && inData(stream.path);
      const result = close.apply(this, arguments);
      if (wrote) schedule();
      return result;
    };
    for (const name of ['rename', 'unlink', 'rmdir', 'mkdir']) {
      const original = FS[name];
      FS[name] = function (path) {
        const result = original.apply(this, arguments);
        if (inData(path)) schedule();
        return result;
      };
    }
  }

  function mountDataFolder() {
    FS.mkdir(dataFolder);
    FS.mount(IDBFS, {}, dataFolder);
    Module.addRunDependency('data');
    FS.syncfs(true, (error) => {
      if (error) console.error('Could not read the saved progress: ' + error);
      watchDataFolder();
      Module.removeRunDependency('data');
    });
  }

  // The content comes in parts (web/pack_content.mjs): the start part before the game starts,
  // every other part the first time the game asks for one of its files (ContentParts in the
  // engine), and all of them before a headless run, which never gives the page a turn.
  const contentFolder = '/content';
  const contentIndex = fetch('content/parts.json').then((response) => {
    if (!response.ok) throw new Error('content/parts.json: ' + response.status);
    return response.json();
  });
  let fileSystemReady;
  const fileSystem = new Promise((resolve) => { fileSystemReady = resolve; });
  const parts = [];
  const partOfFile = new Map();

  async function download(part) {
    const response = await fetch('content/' + part.name + '.data');
    if (!response.ok) throw new Error(part.name + '.data: ' + response.status);
    const data = new Uint8Array(part.size);
    const reader = response.body.getReader();
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      data.set(value, part.arrived);
      part.arrived += value.length;
    }
    if (part.arrived !== part.size) throw new Error(part.name + '.data has ' + part.arrived + ' bytes, not ' + part.size);
    return data;
  }

  function install(part, data) {
    for (const file of part.files) {
      const path = contentFolder + '/' + file.path;
      const slash = path.lastIndexOf('/');
      FS.mkdirTree(path.slice(0, slash));
      FS.createDataFile(path.slice(0, slash), path.slice(slash + 1), data.subarray(file.start, file.end), true, false, true);
    }
  }

  function fetchPart(part) {
    if (!part.fetched) {
      part.state = 0;
      part.fetched = download(part).then((data) => fileSystem.then(() => install(part, data)))
        .then(() => {
          part.state = 1;
          game.contentArrived.push(part.name);
        }, (error) => {
          part.state = 2;
          console.error('Could not fetch the content part ' + part.name + ': ' + error.message);
        });
    }
    return part.fetched;
  }

  const content = {
    // The part that holds the file and has not arrived yet, or -1.
    partHolding: (path) => {
      const part = partOfFile.get(path);
      return part === undefined || part.state === 1 ? -1 : part.index;
    },
    fetch: (index) => { fetchPart(parts[index]); },
    // 0 while it is being fetched, 1 once its files are there, 2 when it could not be fetched.
    state: (index) => parts[index].state,
    // The share of the parts being fetched that has arrived, or -1 while none is.
    progress: () => {
      const fetching = parts.filter((part) => part.state === 0);
      if (fetching.length === 0) return -1;
      return fetching.reduce((sum, part) => sum + part.arrived, 0) / fetching.reduce((sum, part) => sum + part.size, 0);
    },
  };
  const contentReady = contentIndex.then((index) => {
    for (const part of index.parts) {
      Object.assign(part, {index: parts.length, state: -1, arrived: 0, fetched: null});
      parts.push(part);
      for (const file of part.files) partOfFile.set(contentFolder + '/' + file.path, part);
    }
    const first = address.has('headless') ? parts : parts.slice(0, 1);
    return Promise.all(first.map(fetchPart)).then(() => {
      if (first.some((part) => part.state !== 1)) throw new Error('a part of the content did not arrive');
    });
  });

  function loadContent() {
    fileSystemReady();
    Module.addRunDependency('content');
    const shown = setInterval(() => showProgress(content.progress()), 100);
    contentReady.then(() => {
      clearInterval(shown);
      showProgress(-1);
      Module.removeRunDependency('content');
    }, (error) => {
      clearInterval(shown);
      console.error('Could not load the content: ' + error.message);
      say('Kivo could not load its pictures and sounds. Please check the connection and reload the page.');
    });
  }

  function showProgress(share) {
    progress.style.display = share >= 0 ? 'block' : 'none';
    if (share >= 0) progress.firstElementChild.style.width = (100 * share) + '%';
  }

  function fetchScript() {
    if (scriptUrl === null) return;
    Module.addRunDependency('script');
    fetch(scriptUrl).then((response) => {
      if (!response.ok) throw new Error(scriptUrl + ': ' + response.status);
      return response.text();
    }).then((text) => {
      FS.mkdirTree('/scripts');
      FS.writeFile('/scripts/' + scriptUrl.split('/').pop(), text);
    }).catch((error) => console.error('Could not fetch the script ' + error.message))
      .finally(() => Module.removeRunDependency('script'));
  }

  function print(line) {
    game.log.push(line);
    console.log(line);
  }

  window.Module = {
    arguments: args,
    canvas: document.getElementById('canvas'),
    kivoContent: content,
    kivoData: {changes: () => game.changes, stored: () => game.stored},
    preRun: [mountDataFolder, loadContent, fetchScript],
    print: print,
    printErr: print,
    onGameStarted: () => {
      game.started = true;
    },
    onGameFrame: (time, readyScenes) => {
      game.frames += 1;
      game.time = time;
      game.readyScenes = readyScenes === '' ? [] : readyScenes.split(',');
      if (game.readyScenes.includes('MainMenu')) keepEverything();
    },
    onGameExit: (status) => {
      game.exitStatus = status;
    },
    onAbort: (what) => {
      game.exitStatus = game.exitStatus === null ? 134 : game.exitStatus;
      say('Kivo stopped: ' + what);
    },
  };

  // The game and its content are kept for offline play after the first visit: what it needs to
  // start at once, every island once the menu is up, so that they do not hold the menu up.
  let keeping = false;
  function keepEverything() {
    if (keeping || !('serviceWorker' in navigator)) return;
    keeping = true;
    navigator.serviceWorker.ready.then((registration) => registration.active.postMessage('keep everything'));
  }
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.addEventListener('message', (event) => {
      if (event.data === 'kept') game.offlineReady = true;
    });
    navigator.serviceWorker.register('service-worker.js').catch((error) => console.error('No offline play: ' + error));
  }
  // Landscape where the browser allows it (an installed app, full screen).
  if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(() => {});

  // The browser's back is the game's back key: a history entry to come back from each time.
  history.pushState({kivo: true}, '');
  window.addEventListener('popstate', () => {
    history.pushState({kivo: true}, '');
    window.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape', code: 'Escape'}));
  });

  const script = document.createElement('script');
  script.src = 'kivo.js';
  document.body.appendChild(script);
})();
