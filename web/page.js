// The page around the game. It fetches the game's files group by group
// (asset-list.json, written by velantra-web-pack): first what the menu shows,
// the font and the texts the game reads (the rules: the program has no file
// system), then the table's pictures, the sounds and the extras, each group
// once the one before it is in, each picture decoded as soon as its bytes
// are. The program starts as soon as it is compiled and has the font and the
// texts;
// a picture it draws before it is here holds the game, and meanwhile this
// page's loading screen says that it is loading and how far it has come. It
// also keeps the game for offline play (sw.js) once every file is in, and says
// in one line what went wrong when it cannot start.
'use strict';

(function() {
  var started = performance.now();
  var fill = document.getElementById('loading-fill');
  var loading = document.getElementById('loading');
  var loadingLine = document.getElementById('loading-line');
  var message = document.getElementById('message');
  var params = new URLSearchParams(location.search);
  // A fetch the network did not answer is tried again after this long.
  var RETRY_MS = 2000;

  function say(line) {
    loading.classList.add('done');
    message.textContent = line;
    message.hidden = false;
  }

  function fetchOk(url) {
    return fetch(url).then(function(response) {
      if (!response.ok) {
        var error = new Error(url + ': ' + response.status + ' ' + response.statusText);
        error.answered = true;  // the server answered: trying again changes nothing
        throw error;
      }
      return response;
    });
  }

  // What the loading screen shows: before the first frame the way to it, and
  // while the game waits the way to the last picture it waits for.
  var screen = {firstFrame: false, waiting: false, target: 0, problem: ''};

  // The game's files as they come: decoded pictures by the game's name of
  // them, the pictures still coming with their sizes, the sounds' bytes, the
  // fonts' families, the texts, and the pictures and texts that cannot be had
  // with the reason (the game says it as for a missing file).
  var assets = {pictures: new Map(), coming: new Map(), sounds: new Map(), fonts: new Map(),
                texts: new Map(), failed: new Map()};

  function loader(list) {
    // Every file of every group in the order fetched, with where it starts in
    // that sequence: the progress is how much of it up to a point is in.
    var files = [], at = 0;
    list.groups.forEach(function(group) {
      group[1].forEach(function(f) {
        files.push({url: f[0], bytes: f[1], start: at, received: 0});
        at += f[1];
      });
    });
    var byUrl = new Map(files.map(function(f) { return [f.url, f]; }));
    var menuEnd = 0;
    list.groups[0][1].forEach(function(f) { menuEnd = Math.max(menuEnd, byUrl.get(f[0]).start + f[1]); });

    // Pictures with equal pixels share one encoding: decoded once, under every name.
    var packs = new Map();
    list.pictures.forEach(function(p) {
      var file = byUrl.get(p[1]);
      if (!packs.has(p[1])) packs.set(p[1], new Map());
      var encodings = packs.get(p[1]);
      if (!encodings.has(p[2])) encodings.set(p[2], {offset: p[2], bytes: p[3], type: p[4], names: []});
      encodings.get(p[2]).names.push(p[0]);
      assets.coming.set(p[0], {width: p[5], height: p[6], end: file.start + p[2] + p[3]});
    });

    function progressTo(target) {
      var done = 0;
      files.forEach(function(f) {
        if (f.start < target) done += Math.min(f.received, target - f.start);
      });
      return target > 0 ? Math.min(1, done / target) : 1;
    }
    function show() {
      var waitingNow = !screen.firstFrame || screen.waiting;
      loading.classList.toggle('done', !waitingNow);
      if (!waitingNow) return;
      var percent = Math.round(100 * progressTo(screen.firstFrame ? screen.target : menuEnd));
      fill.style.width = percent + '%';
      loading.setAttribute('aria-valuenow', String(percent));
      loadingLine.textContent = (screen.firstFrame ? 'Loading the pictures' : 'Loading the game') + '\u2026 ' +
          percent + ' %' + (screen.problem ? ' \u2014 ' + screen.problem : '');
    }
    function arrived() {
      if (window.velantraFilesArrived) window.velantraFilesArrived();
    }

    function decode(encoding, blob) {
      return createImageBitmap(blob, {premultiplyAlpha: 'none', colorSpaceConversion: 'none'})
        .then(function(bitmap) {
          encoding.names.forEach(function(name) {
            assets.pictures.set(name, bitmap);
            assets.coming.delete(name);
          });
        }, function(error) {
          // A picture that cannot be decoded: the game says so in its log.
          encoding.names.forEach(function(name) {
            assets.failed.set(name, 'cannot be decoded (' + (error.message || error) + ')');
            assets.coming.delete(name);
          });
        }).then(arrived);
    }

    // A pack read as it comes: each picture decoded once its bytes are in.
    function readPack(file, response) {
      var encodings = Array.from(packs.get(file.url).values()).filter(function(e) { return !e.taken; })
        .sort(function(a, b) { return a.offset - b.offset; });
      var bytes = new Uint8Array(file.bytes), length = 0, next = 0, decoding = [];
      function take() {
        while (next < encodings.length && encodings[next].offset + encodings[next].bytes <= length) {
          var e = encodings[next++];
          e.taken = true;
          decoding.push(decode(e, new Blob([bytes.subarray(e.offset, e.offset + e.bytes)], {type: e.type})));
        }
      }
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function(buffer) {
          bytes.set(new Uint8Array(buffer, 0, Math.min(buffer.byteLength, file.bytes)));
          length = file.received = file.bytes;
          take();
          show();
          return Promise.all(decoding);
        });
      }
      var reader = response.body.getReader();
      function pump() {
        return reader.read().then(function(chunk) {
          if (chunk.done && next < encodings.length) throw new Error(file.url + ': cut short');
          if (chunk.done) return Promise.all(decoding);
          var part = chunk.value.subarray(0, Math.max(0, file.bytes - length));
          bytes.set(part, length);
          length += part.length;
          file.received = Math.max(file.received, length);
          take();
          show();
          return pump();
        });
      }
      return pump();
    }

    function readFile(file, response) {
      return response.arrayBuffer().then(function(buffer) {
        file.received = file.bytes;
        show();
        var sound = list.sounds.find(function(s) { return s[1] === file.url; });
        if (sound) {
          assets.sounds.set(sound[0], buffer);
          return arrived();
        }
        var text = list.texts.find(function(t) { return t[1] === file.url; });
        if (text) {
          assets.texts.set(text[0], new TextDecoder().decode(buffer));
          return;
        }
        var font = list.fonts.findIndex(function(f) { return f[1] === file.url; });
        if (font >= 0) {
          var family = 'VelantraFont' + font;
          return new FontFace(family, buffer).load().then(function(face) {
            document.fonts.add(face);
            assets.fonts.set(list.fonts[font][0], family);
          }, function(error) {
            var unusable = new Error(file.url + ': not a usable font (' + (error.message || error) + ')');
            unusable.answered = true;
            throw unusable;
          });
        }
      });
    }

    // One file, tried again while the network does not answer. A file the
    // server refuses is given up: its pictures are said to have failed, a
    // sound is not heard, and without the font the game cannot start.
    function fetchFile(file) {
      return fetchOk(file.url).then(function(response) {
        var done = packs.has(file.url) ? readPack(file, response) : readFile(file, response);
        return done.then(function() {
          if (screen.problem) {
            screen.problem = '';
            show();
          }
        });
      }).catch(function(error) {
        if (!error.answered) {
          screen.problem = 'the network does not answer, trying again';
          show();
          return new Promise(function(again) { setTimeout(again, RETRY_MS); }).then(function() {
            return fetchFile(file);
          });
        }
        if (list.fonts.some(function(f) { return f[1] === file.url; })) throw error;
        console.log(String(error.message || error));
        list.texts.forEach(function(t) {
          if (t[1] === file.url) assets.failed.set(t[0], String(error.message || error));
        });
        (packs.get(file.url) || new Map()).forEach(function(e) {
          e.names.forEach(function(name) {
            if (!assets.pictures.has(name)) assets.failed.set(name, String(error.message || error));
            assets.coming.delete(name);
          });
        });
        arrived();
      });
    }

    function fetchGroup(group) {
      return group[1].map(function(f) { return fetchFile(byUrl.get(f[0])); });
    }

    var first = fetchGroup(list.groups[0]);
    return {
      show: show,
      // The program may start once it has the font and the texts; the menu's
      // pictures it waits for visibly if they are not in by then.
      beforeStart: Promise.all(first.filter(function(done, i) {
        var url = list.groups[0][1][i][0];
        return list.fonts.concat(list.texts).some(function(f) { return f[1] === url; });
      })),
      // The other groups, one after the other once the first is in.
      rest: function() {
        return list.groups.slice(1).reduce(function(before, group) {
          return before.then(function() { return Promise.all(fetchGroup(group)); });
        }, Promise.all(first));
      },
    };
  }

  var load = fetchOk('asset-list.json').then(function(r) { return r.json(); }).then(loader);
  var startReady = load.then(function(l) { return l.beforeStart; });

  window.velantraAssets = assets;
  window.velantraTimes = {pageStart: started};
  // A frame the game drew whole: the first one ends the loading screen.
  window.velantraOnFrame = function() {
    if (screen.firstFrame) return;
    screen.firstFrame = true;
    window.velantraTimes.firstFrame = performance.now();
    load.then(function(l) { l.show(); });
  };
  // The game holds for pictures still coming (`names`), or goes on again.
  window.velantraWaiting = function(waiting, names) {
    screen.waiting = waiting;
    screen.target = 0;
    (names || []).forEach(function(name) {
      var c = assets.coming.get(name);
      if (c) screen.target = Math.max(screen.target, c.end);
    });
    load.then(function(l) { l.show(); });
  };
  window.velantraFailed = function(line) { say('Velantra cannot start: ' + line); };
  window.velantraEnded = function() {
    window.velantraHasEnded = true;
    say('Velantra is closed. Tap to play again.');
    message.addEventListener('click', function() { location.reload(); });
  };

  function keepOffline() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    navigator.serviceWorker.register('sw.js').catch(function(error) {
      console.log('offline copy not kept: ' + error.message);
    });
  }

  var seed = params.get('seed');
  window.Module = {
    canvas: document.getElementById('velantra-canvas'),
    // A fixed shuffle for every deal (?seed=N), so a game can be played again.
    velantraSeed: seed !== null && /^\d{1,10}$/.test(seed) && Number(seed) <= 4294967295 ? Number(seed) : -1,
    print: function(text) { console.log(text); },
    printErr: function(text) { console.warn(text); },
    preRun: [function() {
      // The program is compiled (its bytes are in): it waits for the font and
      // the texts, and the rest comes while it runs.
      Module.addRunDependency('velantra-assets');
      Promise.all([load, startReady]).then(function(done) {
        window.velantraTimes.assetsReady = performance.now();
        Module.removeRunDependency('velantra-assets');
        return done[0].rest();
      }).then(function() {
        window.velantraTimes.everything = performance.now();
        // The offline copy is made once the page has every file, so its
        // fetches do not slow the first visit's.
        keepOffline();
      }, function(error) {
        say('Velantra cannot start: ' + (error.message || error));
      });
    }],
    onAbort: function(what) { say('Velantra stopped: ' + what); },
  };

  var script = document.createElement('script');
  script.src = 'velantra.js';
  script.onerror = function() { say('Velantra cannot start: velantra.js could not be loaded'); };
  document.body.appendChild(script);
})();
