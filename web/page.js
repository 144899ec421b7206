// The page around the game: it fetches and decodes every picture, sound, text and
// the font with a progress bar while the program compiles, then starts the program,
// which draws its first frame with everything at hand. It also keeps the game
// for offline play (sw.js) and says in one line what went wrong when it cannot
// start.
'use strict';

(function() {
  var started = performance.now();
  var fill = document.getElementById('loading-fill');
  var loading = document.getElementById('loading');
  var message = document.getElementById('message');
  var params = new URLSearchParams(location.search);

  function say(line) {
    loading.classList.add('done');
    message.textContent = line;
    message.hidden = false;
  }

  function progress(done, total) {
    var percent = total > 0 ? Math.min(100, Math.round(100 * done / total)) : 0;
    fill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
  }

  function fetchOk(url) {
    return fetch(url).then(function(response) {
      if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
      return response;
    });
  }

  // Every file the game loads by name, fetched once and kept decoded.
  function preload() {
    var assets = {pictures: new Map(), sounds: new Map(), fonts: new Map(), texts: new Map(),
                  failed: new Map()};
    return fetchOk('asset-list.json').then(function(r) { return r.json(); }).then(function(list) {
      // Pictures with equal pixels share one served file: it is fetched and
      // decoded once, and every name of it gets the same picture.
      var total = 0, done = 0, counted = new Set();
      ['pictures', 'sounds', 'fonts', 'texts'].forEach(function(kind) {
        list[kind].forEach(function(e) {
          if (!counted.has(e[1])) total += e[2];
          counted.add(e[1]);
        });
      });
      function one(entry, decode) {
        return fetchOk(entry[1]).then(decode).then(function(value) {
          done += entry[2];
          progress(done, total);
          return value;
        });
      }
      var work = [], decoded = new Map();
      list.pictures.forEach(function(e) {
        if (!decoded.has(e[1])) {
          decoded.set(e[1], one(e, function(r) { return r.blob(); }).then(function(blob) {
            return createImageBitmap(blob, {premultiplyAlpha: 'none', colorSpaceConversion: 'none'});
          }));
        }
        work.push(decoded.get(e[1])
          .then(function(bitmap) { assets.pictures.set(e[0], bitmap); },
                function(error) {
                  // A picture that cannot be had: the game says so in its log, as for a missing file.
                  assets.failed.set(e[0], String(error.message || error));
                }));
      });
      list.sounds.forEach(function(e) {
        work.push(one(e, function(r) { return r.arrayBuffer(); })
          .then(function(bytes) { assets.sounds.set(e[0], bytes); }, function() {}));
      });
      // The page has no file system for the program: the texts it reads (the rules) come with
      // the pictures, and one that cannot be had is said by the game as for a missing file.
      list.texts.forEach(function(e) {
        work.push(one(e, function(r) { return r.text(); })
          .then(function(text) { assets.texts.set(e[0], text); },
                function(error) { assets.failed.set(e[0], String(error.message || error)); }));
      });
      list.fonts.forEach(function(e, i) {
        var family = 'VelantraFont' + i;
        work.push(one(e, function(r) { return r.arrayBuffer(); })
          .then(function(bytes) { return new FontFace(family, bytes).load(); })
          .then(function(face) {
            document.fonts.add(face);
            assets.fonts.set(e[0], family);
          }));
      });
      return Promise.all(work).then(function() { return assets; });
    });
  }

  var assetsReady = preload();

  window.velantraTimes = {pageStart: started};
  window.velantraOnFrame = function(count) {
    if (count === 1) {
      window.velantraTimes.firstFrame = performance.now();
      loading.classList.add('done');
    }
  };
  window.velantraFailed = function(line) { say('Velantra cannot start: ' + line); };
  window.velantraEnded = function() {
    window.velantraHasEnded = true;
    say('Velantra is closed. Tap to play again.');
    message.addEventListener('click', function() { location.reload(); });
  };

  var seed = params.get('seed');
  window.Module = {
    canvas: document.getElementById('velantra-canvas'),
    // A fixed shuffle for every deal (?seed=N), so a game can be played again.
    velantraSeed: seed !== null && /^\d{1,10}$/.test(seed) && Number(seed) <= 4294967295 ? Number(seed) : -1,
    print: function(text) { console.log(text); },
    printErr: function(text) { console.warn(text); },
    preRun: [function() {
      // The program waits for the pictures; its code compiles meanwhile.
      Module.addRunDependency('velantra-assets');
      assetsReady.then(function(assets) {
        window.velantraAssets = assets;
        window.velantraTimes.assetsReady = performance.now();
        Module.removeRunDependency('velantra-assets');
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

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', function() {
      navigator.serviceWorker.register('sw.js').catch(function(error) {
        console.log('offline copy not kept: ' + error.message);
      });
    });
  }
})();
