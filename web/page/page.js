// Starts the game in the page: its command line from the address, the player's data folder
// on IndexedDB, the content package, then the game itself (kivo.js).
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
                              saves: 0, saving: false};

  // Every change under the data folder goes to IndexedDB right after it is made.
  let syncAgain = false;
  function persist() {
    if (game.saving) {
      syncAgain = true;
      return;
    }
    game.saving = true;
    FS.syncfs(false, (error) => {
      game.saving = false;
      if (error) console.error('Could not save to IndexedDB: ' + error);
      else game.saves += 1;
      if (syncAgain) {
        syncAgain = false;
        persist();
      }
    });
  }
  function watchDataFolder() {
    const inData = (path) => typeof path === 'string' && (path === dataFolder || path.startsWith(dataFolder + '/'));
    const schedule = () => Promise.resolve().then(persist);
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
    preRun: [mountDataFolder, fetchScript],
    print: print,
    printErr: print,
    setStatus: (status) => {
      const loading = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(status);
      progress.style.display = loading ? 'block' : 'none';
      if (loading) progress.firstElementChild.style.width = (100 * loading[1] / loading[2]) + '%';
    },
    onGameStarted: () => {
      game.started = true;
      progress.style.display = 'none';
    },
    onGameFrame: (time, readyScenes) => {
      game.frames += 1;
      game.time = time;
      game.readyScenes = readyScenes === '' ? [] : readyScenes.split(',');
    },
    onGameExit: (status) => {
      game.exitStatus = status;
    },
    onAbort: (what) => {
      game.exitStatus = game.exitStatus === null ? 134 : game.exitStatus;
      say('Kivo stopped: ' + what);
    },
  };

  // The game and its content are kept for offline play after the first visit.
  if ('serviceWorker' in navigator) {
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

  for (const source of ['content.js', 'kivo.js']) {
    const script = document.createElement('script');
    script.src = source;
    script.async = false;
    document.body.appendChild(script);
  }
})();
