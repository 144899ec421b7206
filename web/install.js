// Installing the game as an app of its own. Where the browser offers it, it says so
// (beforeinstallprompt) as soon as it likes, before the program may have started: the
// offer is kept here, the main menu shows its Install button while one is held, and a tap
// on it asks the browser to show its prompt. An offer serves one prompt; the browser
// makes a new one if the player said no. Once the game is installed nothing is offered.
'use strict';

(function() {
  var offer = null;

  // The program looks at the offer now and then while its screen rests; a change is
  // shown at once.
  function changed() {
    if (window.Module && Module['_velantraWake']) Module['_velantraWake']();
  }

  window.velantraInstall = {
    offered: function() { return offer !== null; },
    prompt: function() {
      var held = offer;
      offer = null;
      changed();
      if (!held || typeof held.prompt !== 'function') return;
      try {
        var shown = held.prompt();
        if (shown && typeof shown.catch === 'function') {
          shown.catch(function(error) { console.log('install: ' + (error.message || error)); });
        }
      } catch (error) {
        console.log('install: ' + (error.message || error));
      }
    },
  };

  window.addEventListener('beforeinstallprompt', function(event) {
    // The game asks from its own menu, not the browser's bar.
    event.preventDefault();
    offer = event;
    changed();
  });
  window.addEventListener('appinstalled', function() {
    offer = null;
    changed();
  });
})();
