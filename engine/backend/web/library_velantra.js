// The browser side of the web backend, linked into the program with --js-library.
//
// The page (web/page.js) has loaded the font and the texts the game reads (the
// rules) before the program starts, and goes on fetching and decoding the
// pictures and sounds while it runs; it
// hands them over in `window.velantraAssets` as they come. A picture asked for
// before it is here is handed out with its size and without its pixels: the
// engine holds the game while it draws one (pictureState), and the page shows
// its loading screen meanwhile. Everything a WebGL context needs is kept here on the
// JavaScript side (decoded pictures, rendered text), so when the browser takes
// the context away and gives it back, every texture is uploaded again and the
// frame is drawn anew.

mergeInto(LibraryManager.library, {
  $VW: {
    canvas: null,
    gl: null,
    lost: false,
    program: null,
    buffer: null,
    loc: null,
    textures: null,  // id -> {source, width, height, glTexture, smooth}, made at start
    nextId: 1,
    events: [],
    error: '',
    // One batch of quads that share a texture and a filter: x, y, u, v, r, g, b, a per vertex.
    batch: null,
    batchQuads: 0,
    batchTexture: null,
    frameWidth: 1,
    frameHeight: 1,
    audio: null,
    soundBuffers: null,
    storeKey: 'velantra/settings',
    // The engine's codes of the keys that move a focus or scroll.
    moveKeys: {ArrowLeft: 1, ArrowRight: 2, ArrowUp: 3, ArrowDown: 4, PageUp: 5, PageDown: 6,
               Home: 7, End: 8},

    waiting: false,
    awaited: null,  // the names of the pictures the game found still coming, since the last frame began

    assets: function() {
      return window.velantraAssets ||
          {pictures: new Map(), coming: new Map(), sounds: new Map(), fonts: new Map(), texts: new Map(),
           failed: new Map()};
    },

    // Sounds that came after Web Audio was opened are decoded as they come;
    // a game waiting for pictures draws again.
    filesArrived: function() {
      if (VW.audio) VW.decodeSounds();
      if (VW.waiting) VW.push(7);
    },

    decodeSounds: function() {
      VW.assets().sounds.forEach(function(bytes, path) {
        if (VW.soundsDecoding.has(path)) return;
        VW.soundsDecoding.add(path);
        VW.audio.decodeAudioData(bytes.slice(0)).then(function(buffer) {
          VW.soundBuffers.set(path, buffer);
        }, function() {
          console.log('sound: cannot decode ' + path);
        });
      });
    },

    fail: function(line) {
      VW.error = line;
      return 0;
    },

    returnString: function(text) {
      var size = lengthBytesUTF8(text) + 1;
      var ptr = _malloc(size);
      stringToUTF8(text, ptr, size);
      return ptr;
    },

    push: function(kind, x, y, key) {
      VW.events.push([kind, x || 0, y || 0, key || 0]);
      // A resting program's frame loop is paused: input starts it again.
      if (Module['_velantraWake']) Module['_velantraWake']();
    },

    // Sets up the shader and the vertex buffer: at start and after a lost context returns.
    initGl: function() {
      var gl = VW.gl;
      var vs = 'attribute vec2 aPos; attribute vec2 aUv; attribute vec4 aTint;' +
          'uniform vec2 uFrame; varying vec2 vUv; varying vec4 vTint;' +
          'void main() { vUv = aUv; vTint = aTint;' +
          ' gl_Position = vec4(aPos.x / uFrame.x * 2.0 - 1.0, 1.0 - aPos.y / uFrame.y * 2.0, 0.0, 1.0); }';
      // Textures hold premultiplied colour; the tint multiplies colour and opacity.
      var fs = 'precision mediump float; uniform sampler2D uTex; varying vec2 vUv; varying vec4 vTint;' +
          'void main() { gl_FragColor = texture2D(uTex, vUv) * vec4(vTint.rgb * vTint.a, vTint.a); }';
      function shader(type, source) {
        var s = gl.createShader(type);
        gl.shaderSource(s, source);
        gl.compileShader(s);
        return s;
      }
      var p = gl.createProgram();
      gl.attachShader(p, shader(gl.VERTEX_SHADER, vs));
      gl.attachShader(p, shader(gl.FRAGMENT_SHADER, fs));
      gl.linkProgram(p);
      if (!gl.getProgramParameter(p, gl.LINK_STATUS)) return false;
      VW.program = p;
      VW.loc = {
        pos: gl.getAttribLocation(p, 'aPos'),
        uv: gl.getAttribLocation(p, 'aUv'),
        tint: gl.getAttribLocation(p, 'aTint'),
        frame: gl.getUniformLocation(p, 'uFrame'),
        tex: gl.getUniformLocation(p, 'uTex'),
      };
      VW.buffer = gl.createBuffer();
      if (!VW.batch) VW.batch = new Float32Array(256 * 6 * 8);
      gl.useProgram(p);
      gl.bindBuffer(gl.ARRAY_BUFFER, VW.buffer);
      gl.bufferData(gl.ARRAY_BUFFER, VW.batch.byteLength, gl.DYNAMIC_DRAW);
      gl.enableVertexAttribArray(VW.loc.pos);
      gl.enableVertexAttribArray(VW.loc.uv);
      gl.enableVertexAttribArray(VW.loc.tint);
      gl.vertexAttribPointer(VW.loc.pos, 2, gl.FLOAT, false, 32, 0);
      gl.vertexAttribPointer(VW.loc.uv, 2, gl.FLOAT, false, 32, 8);
      gl.vertexAttribPointer(VW.loc.tint, 4, gl.FLOAT, false, 32, 16);
      gl.uniform1i(VW.loc.tex, 0);
      gl.enable(gl.BLEND);
      gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
      gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
      return true;
    },

    // The GL texture of a picture, uploaded when first drawn (again after a lost context).
    glTexture: function(t, smooth) {
      var gl = VW.gl;
      if (!t.glTexture) {
        t.glTexture = gl.createTexture();
        gl.bindTexture(gl.TEXTURE_2D, t.glTexture);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, t.source);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
        t.smooth = null;
      } else {
        gl.bindTexture(gl.TEXTURE_2D, t.glTexture);
      }
      if (t.smooth !== smooth) {
        var f = smooth ? gl.LINEAR : gl.NEAREST;
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, f);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, f);
        t.smooth = smooth;
      }
      return t.glTexture;
    },

    flush: function() {
      if (VW.batchQuads === 0 || VW.lost) {
        VW.batchQuads = 0;
        return;
      }
      var gl = VW.gl;
      // One view of the batch per length, made once: flushing allocates nothing.
      var views = VW.batchViews || (VW.batchViews = []);
      var view = views[VW.batchQuads] || (views[VW.batchQuads] = VW.batch.subarray(0, VW.batchQuads * 48));
      gl.bufferSubData(gl.ARRAY_BUFFER, 0, view);
      gl.drawArrays(gl.TRIANGLES, 0, VW.batchQuads * 6);
      VW.batchQuads = 0;
    },

    vertex: function(q, o, x, y, u, v, r, g, b, a) {
      q[o] = x; q[o + 1] = y; q[o + 2] = u; q[o + 3] = v;
      q[o + 4] = r; q[o + 5] = g; q[o + 6] = b; q[o + 7] = a;
      return o + 8;
    },

    addTexture: function(source, width, height) {
      var id = VW.nextId++;
      VW.textures.set(id, {source: source, width: width, height: height, glTexture: null, smooth: null});
      return id;
    },

    cssColor: function(c) {
      return 'rgba(' + ((c >>> 24) & 255) + ',' + ((c >>> 16) & 255) + ',' + ((c >>> 8) & 255) + ',' +
          ((c & 255) / 255) + ')';
    },

    // Web Audio may only start from a touch or a key: the first one opens it and
    // decodes the sounds the page fetched.
    startAudio: function() {
      if (VW.audio) {
        if (VW.audio.state === 'suspended') VW.audio.resume();
        return;
      }
      var Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return;
      VW.audio = new Ctx();
      VW.decodeSounds();
    },

    listen: function() {
      var canvas = VW.canvas;
      var active = null;  // the pointer that is the single touch
      function point(e) {
        var r = canvas.getBoundingClientRect();
        return [(e.clientX - r.left) * canvas.width / Math.max(1, r.width),
                (e.clientY - r.top) * canvas.height / Math.max(1, r.height)];
      }
      canvas.addEventListener('pointerdown', function(e) {
        VW.startAudio();
        if (!e.isPrimary || active !== null) return;
        active = e.pointerId;
        try { canvas.setPointerCapture(e.pointerId); } catch (ignored) {}
        var p = point(e);
        VW.push(0, p[0], p[1]);
        e.preventDefault();
      });
      canvas.addEventListener('pointermove', function(e) {
        if (e.pointerId !== active) return;
        var p = point(e);
        VW.push(1, p[0], p[1]);
      });
      canvas.addEventListener('pointerup', function(e) {
        if (e.pointerId !== active) return;
        active = null;
        var p = point(e);
        VW.push(2, p[0], p[1]);
      });
      canvas.addEventListener('pointercancel', function(e) {
        if (e.pointerId !== active) return;
        active = null;
        var p = point(e);
        VW.push(3, p[0], p[1]);
      });
      // Over the table the page neither scrolls, zooms nor opens its long-press menu.
      ['touchstart', 'touchmove', 'touchend', 'gesturestart'].forEach(function(name) {
        canvas.addEventListener(name, function(e) { e.preventDefault(); }, {passive: false});
      });
      canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      canvas.addEventListener('dblclick', function(e) { e.preventDefault(); });
      window.addEventListener('keydown', function() { VW.startAudio(); });
      window.addEventListener('keyup', function(e) {
        if (e.key === 'Escape' || e.key === 'GoBack' || e.key === 'BrowserBack') VW.push(4, 0, 0, 27);
        else if (e.key === 'Enter') VW.push(4, 0, 0, 13);
        else if (e.key === ' ') VW.push(4, 0, 0, 32);
        else if (VW.moveKeys[e.key]) VW.push(4, 0, 0, VW.moveKeys[e.key]);
        else if (e.key.length === 1 && e.key.charCodeAt(0) > 32 && e.key.charCodeAt(0) < 127)
          VW.push(4, 0, 0, e.key.toLowerCase().charCodeAt(0));
      });
      // A notch of the wheel arrives as one of the engine's two wheel keys.
      canvas.addEventListener('wheel', function(e) {
        e.preventDefault();
        if (e.deltaY !== 0) VW.push(4, 0, 0, e.deltaY > 0 ? 10 : 9);
      }, {passive: false});
      // The browser's back button is the phone's back key: an entry of our own in
      // the history catches it, and is put back while the game runs.
      history.pushState({velantra: true}, '');
      window.addEventListener('popstate', function() {
        if (window.velantraHasEnded) return;
        history.pushState({velantra: true}, '');
        VW.push(4, 0, 0, 27);
      });
      // The game is away (in the background) while the page is hidden, and also
      // while the phone is held upright behind the prompt to turn it: the
      // computer does not play on where the player cannot see it.
      var portrait = window.matchMedia ? window.matchMedia('(orientation: portrait)') : null;
      var away = false;
      function awayChanged() {
        var now = document.hidden || !!(portrait && portrait.matches);
        if (now === away) return;
        away = now;
        VW.push(away ? 5 : 6);
      }
      document.addEventListener('visibilitychange', awayChanged);
      if (portrait) portrait.addEventListener('change', awayChanged);
      window.addEventListener('pagehide', function() { away = true; VW.push(5); });
      window.addEventListener('pageshow', function(e) { if (e.persisted) { away = false; awayChanged(); } });
      awayChanged();
      canvas.addEventListener('webglcontextlost', function(e) {
        e.preventDefault();  // asks the browser to give it back
        VW.lost = true;
        VW.batchQuads = 0;
        VW.textures.forEach(function(t) { t.glTexture = null; });
      });
      canvas.addEventListener('webglcontextrestored', function() {
        VW.lost = false;
        VW.initGl();
        VW.push(7);  // draw the frame again
      });
      // The safe-area insets are CSS values only: an invisible element padded by them says
      // how much of each edge a notch or rounded corners take.
      var probe = document.createElement('div');
      probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;' +
        'pointer-events:none;padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) ' +
        'env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)';
      document.body.appendChild(probe);
      function resize() {
        var dpr = window.devicePixelRatio || 1;
        var r = canvas.getBoundingClientRect();
        var w = Math.max(1, Math.round(r.width * dpr)), h = Math.max(1, Math.round(r.height * dpr));
        var style = getComputedStyle(probe);
        var inset = function(side) { return Math.round((parseFloat(style['padding' + side]) || 0) * dpr); };
        var safe = [inset('Left'), inset('Top'), inset('Right'), inset('Bottom')];
        var old = VW.safeInsets || [0, 0, 0, 0];
        var moved = safe.some(function(v, i) { return v !== old[i]; });
        VW.safeInsets = safe;
        if (canvas.width !== w || canvas.height !== h || moved) {
          canvas.width = w;
          canvas.height = h;
          VW.push(7);
        }
      }
      window.addEventListener('resize', resize);
      if (window.matchMedia) {
        // A move to a screen of another density changes devicePixelRatio without a resize.
        var watchDensity = function() {
          var q = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
          var again = function() { resize(); q.removeEventListener('change', again); watchDensity(); };
          q.addEventListener('change', again);
        };
        watchDensity();
      }
      resize();
    },
  },

  velantraWebStart__deps: ['$VW'],
  velantraWebStart: function(title) {
    document.title = UTF8ToString(title);
    // Made here: the library's object literal is copied into the program as text.
    VW.textures = new Map();
    VW.soundBuffers = new Map();
    VW.soundsDecoding = new Set();
    VW.awaited = new Set();
    VW.events = [];
    window.velantraFilesArrived = VW.filesArrived;
    var canvas = Module['canvas'] || document.getElementById('velantra-canvas');
    if (!canvas) return VW.fail('the page has no canvas to draw on');
    VW.canvas = canvas;
    var gl = canvas.getContext('webgl', {alpha: false, depth: false, stencil: false, antialias: false,
                                         premultipliedAlpha: true, preserveDrawingBuffer: false});
    if (!gl) return VW.fail('this browser cannot draw the game: WebGL is not available');
    VW.gl = gl;
    if (!VW.initGl()) return VW.fail('this browser cannot draw the game: its WebGL shader failed');
    VW.listen();
    return 1;
  },

  velantraWebLastError__deps: ['$VW', 'malloc'],
  velantraWebLastError: function() {
    var e = VW.error;
    VW.error = '';
    return VW.returnString(e);
  },

  velantraWebLoadPicture__deps: ['$VW'],
  velantraWebLoadPicture: function(pathPtr, widthPtr, heightPtr) {
    var path = UTF8ToString(pathPtr);
    var picture = VW.assets().pictures.get(path);
    var coming = !picture && VW.assets().coming.get(path);
    if (!picture && !coming) {
      var why = VW.assets().failed.get(path);
      return VW.fail(path + ': ' + (why || 'not a picture of this game'));
    }
    var size = picture || coming;
    HEAP32[widthPtr >> 2] = size.width;
    HEAP32[heightPtr >> 2] = size.height;
    var id = VW.addTexture(picture || null, size.width, size.height);
    VW.textures.get(id).path = path;
    return id;
  },

  // 1 the picture is here, 0 still coming, -1 it never will be (the reason in
  // the last error).
  velantraWebPictureState__deps: ['$VW'],
  velantraWebPictureState: function(id) {
    var t = VW.textures.get(id);
    if (!t || t.source) return 1;
    var picture = VW.assets().pictures.get(t.path);
    if (picture) {
      t.source = picture;
      return 1;
    }
    if (VW.assets().coming.has(t.path)) {
      VW.awaited.add(t.path);
      return 0;
    }
    VW.error = VW.assets().failed.get(t.path) || 'not a picture of this game';
    return -1;
  },

  velantraWebShowWaiting__deps: ['$VW'],
  velantraWebShowWaiting: function(waiting) {
    VW.waiting = !!waiting;
    if (window.velantraWaiting) window.velantraWaiting(VW.waiting, Array.from(VW.awaited));
    VW.awaited.clear();
  },

  velantraWebRenderText__deps: ['$VW'],
  velantraWebRenderText: function(fontPtr, size, color, outline, outlineWidth, textPtr, widthPtr, heightPtr) {
    var fontPath = UTF8ToString(fontPtr);
    var family = VW.assets().fonts.get(fontPath);
    if (!family) return VW.fail(fontPath + ': not a font of this game');
    var lines = UTF8ToString(textPtr).split('\n');
    var pad = Math.max(0, outlineWidth);
    var canvas = document.createElement('canvas');
    var ctx = canvas.getContext('2d');
    var font = size + 'px "' + family + '"';
    ctx.font = font;
    // Line height and ascent as the font's own metrics give them, rounded up,
    // like the headless renderer: labels of one size line up on one baseline.
    var m = ctx.measureText('Hg');
    var ascent = Math.ceil(m.fontBoundingBoxAscent || size * 0.905);
    var descent = m.fontBoundingBoxDescent || size * 0.212;
    var lineHeight = Math.ceil((m.fontBoundingBoxAscent || size * 0.905) + descent + size * 0.0327);
    var width = 0;
    lines.forEach(function(line) { width = Math.max(width, Math.ceil(ctx.measureText(line).width)); });
    if (width <= 0) return VW.fail('');
    canvas.width = width + 2 * pad;
    canvas.height = lines.length * lineHeight + 2 * pad;
    ctx.font = font;
    ctx.textBaseline = 'alphabetic';
    ctx.lineJoin = 'round';
    lines.forEach(function(line, i) {
      var y = pad + i * lineHeight + ascent;
      if (pad > 0) {
        ctx.strokeStyle = VW.cssColor(outline);
        ctx.lineWidth = 2 * pad;
        ctx.strokeText(line, pad, y);
      }
      ctx.fillStyle = VW.cssColor(color);
      ctx.fillText(line, pad, y);
    });
    HEAP32[widthPtr >> 2] = canvas.width;
    HEAP32[heightPtr >> 2] = canvas.height;
    return VW.addTexture(canvas, canvas.width, canvas.height);
  },

  velantraWebDestroyTexture__deps: ['$VW'],
  velantraWebDestroyTexture: function(id) {
    var t = VW.textures.get(id);
    if (!t) return;
    if (t.glTexture && !VW.lost) {
      VW.flush();
      VW.gl.deleteTexture(t.glTexture);
    }
    VW.textures.delete(id);
  },

  velantraWebFrameSize__deps: ['$VW'],
  velantraWebFrameSize: function(widthPtr, heightPtr) {
    HEAP32[widthPtr >> 2] = VW.canvas.width;
    HEAP32[heightPtr >> 2] = VW.canvas.height;
  },

  // The page's safe-area insets (a notch, rounded corners) in canvas pixels: left, top,
  // right, bottom, as measured at the last resize.
  velantraWebSafeInsets__deps: ['$VW'],
  velantraWebSafeInsets: function(insetsPtr) {
    var s = VW.safeInsets || [0, 0, 0, 0];
    for (var i = 0; i < 4; i++) HEAP32[(insetsPtr >> 2) + i] = s[i];
  },

  velantraWebBeginFrame__deps: ['$VW'],
  velantraWebBeginFrame: function(clear) {
    VW.awaited.clear();
    VW.frameWidth = VW.canvas.width;
    VW.frameHeight = VW.canvas.height;
    VW.batchQuads = 0;
    VW.batchTexture = null;
    if (VW.lost) return;
    var gl = VW.gl;
    gl.viewport(0, 0, VW.frameWidth, VW.frameHeight);
    gl.useProgram(VW.program);
    gl.uniform2f(VW.loc.frame, VW.frameWidth, VW.frameHeight);
    gl.clearColor(((clear >>> 24) & 255) / 255, ((clear >>> 16) & 255) / 255, ((clear >>> 8) & 255) / 255, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
  },

  velantraWebDrawQuad__deps: ['$VW'],
  velantraWebDrawQuad: function(id, sx, sy, sw, sh, dx, dy, dw, dh, flips, tint, smooth) {
    if (VW.lost) return;
    var t = VW.textures.get(id);
    if (!t || !t.source) return;
    var key = id * 2 + (smooth ? 1 : 0);
    if (VW.batchTexture !== key || VW.batchQuads * 48 >= VW.batch.length) {
      VW.flush();
      VW.glTexture(t, !!smooth);
      VW.batchTexture = key;
    }
    var u0 = sx / t.width, v0 = sy / t.height, u1 = (sx + sw) / t.width, v1 = (sy + sh) / t.height;
    if (flips & 1) { var tu = u0; u0 = u1; u1 = tu; }
    if (flips & 2) { var tv = v0; v0 = v1; v1 = tv; }
    var r = ((tint >>> 24) & 255) / 255, g = ((tint >>> 16) & 255) / 255, b = ((tint >>> 8) & 255) / 255,
        a = (tint & 255) / 255;
    // Two triangles, written straight into the batch: a frame allocates nothing.
    var q = VW.batch, o = VW.batchQuads * 48, x1 = dx + dw, y1 = dy + dh;
    o = VW.vertex(q, o, dx, dy, u0, v0, r, g, b, a);
    o = VW.vertex(q, o, x1, dy, u1, v0, r, g, b, a);
    o = VW.vertex(q, o, dx, y1, u0, v1, r, g, b, a);
    o = VW.vertex(q, o, dx, y1, u0, v1, r, g, b, a);
    o = VW.vertex(q, o, x1, dy, u1, v0, r, g, b, a);
    VW.vertex(q, o, x1, y1, u1, v1, r, g, b, a);
    VW.batchQuads++;
  },

  velantraWebEndFrame__deps: ['$VW'],
  velantraWebEndFrame: function() {
    VW.flush();
    VW.framesDrawn = (VW.framesDrawn || 0) + 1;
    // The page hears of the frames drawn whole.
    if (!VW.waiting && window.velantraOnFrame) window.velantraOnFrame(VW.framesDrawn);
  },

  velantraWebPlaySound__deps: ['$VW'],
  velantraWebPlaySound: function(pathPtr, gain, pitch, pan, loop) {
    var path = UTF8ToString(pathPtr);
    window.velantraSoundsPlayed = (window.velantraSoundsPlayed || 0) + 1;
    var ctx = VW.audio, buffer = VW.soundBuffers.get(path);
    if (!ctx || !buffer || ctx.state !== 'running') return;
    var source = ctx.createBufferSource();
    source.buffer = buffer;
    source.loop = !!loop;
    source.playbackRate.value = pitch > 0 ? pitch : 1;
    var volume = ctx.createGain();
    volume.gain.value = gain;
    var node = source.connect(volume);
    if (ctx.createStereoPanner) {
      var panner = ctx.createStereoPanner();
      panner.pan.value = pan;
      node = volume.connect(panner);
    } else {
      node = volume;
    }
    node.connect(ctx.destination);
    source.start();
  },

  velantraWebPollEvent__deps: ['$VW'],
  velantraWebPollEvent: function(xPtr, yPtr, keyPtr) {
    if (VW.events.length === 0) return -1;
    var e = VW.events.shift();
    HEAPF32[xPtr >> 2] = e[1];
    HEAPF32[yPtr >> 2] = e[2];
    HEAP32[keyPtr >> 2] = e[3];
    return e[0];
  },

  velantraWebOpenUrl__deps: ['$VW'],
  velantraWebOpenUrl: function(urlPtr) {
    var url = UTF8ToString(urlPtr);
    // A file of the game's own folder is the page's copy of it. The program has no file
    // system: its absolute paths start at the root ("/assets/rules.html"), and the page
    // may be served from a folder of the site, so the address is taken from the page's.
    if (url.indexOf('file://') === 0) url = url.slice(7).replace(/^\/+/, '');
    window.velantraOpened = (window.velantraOpened || []).concat([url]);
    window.open(url, '_blank', 'noopener');
  },

  // A text file of the game's, fetched by the page with the pictures; null when it has none.
  velantraWebReadText__deps: ['$VW', 'malloc'],
  velantraWebReadText: function(pathPtr) {
    var path = UTF8ToString(pathPtr);
    var texts = VW.assets().texts;
    var text = texts && texts.get(path);
    if (typeof text !== 'string') {
      var why = VW.assets().failed && VW.assets().failed.get(path);
      VW.fail(why || 'not a file of this game');
      return 0;
    }
    return VW.returnString(text);
  },

  // The whole store is one value: a write replaces it at once, so two tabs can
  // only ever leave one tab's complete settings, never a mix of both.
  velantraWebReadStore__deps: ['$VW', 'malloc'],
  velantraWebReadStore: function(statusPtr) {
    var text = null;
    try {
      text = window.localStorage.getItem(VW.storeKey);
    } catch (e) {
      HEAP32[statusPtr >> 2] = -1;
      VW.error = 'the browser keeps no local storage for this page (' + e.name + ')';
      return VW.returnString('');
    }
    HEAP32[statusPtr >> 2] = text === null ? 0 : 1;
    return VW.returnString(text === null ? '' : text);
  },

  // A refused write leaves the stored value as it was. -1 when the page's storage is at its
  // quota (each browser names that its own way), 0 for any other refusal.
  velantraWebWriteStore__deps: ['$VW'],
  velantraWebWriteStore: function(bytesPtr) {
    try {
      window.localStorage.setItem(VW.storeKey, UTF8ToString(bytesPtr));
      return 1;
    } catch (e) {
      VW.fail('the browser refused to keep the settings (' + e.name + ')');
      var full = e.name === 'QuotaExceededError' || e.name === 'NS_ERROR_DOM_QUOTA_REACHED' ||
          e.code === 22 || e.code === 1014;
      return full ? -1 : 0;
    }
  },

  // A phone's vibrator, where the browser has one. `pattern` points to `count` ints.
  velantraWebCanVibrate: function() {
    return typeof navigator.vibrate === 'function' ? 1 : 0;
  },

  velantraWebVibrate: function(patternPtr, count) {
    if (typeof navigator.vibrate !== 'function') return;
    var pattern = [];
    for (var i = 0; i < count; i++) pattern.push(HEAP32[(patternPtr >> 2) + i]);
    try {
      navigator.vibrate(pattern);
    } catch (ignored) {
      // A browser that will not vibrate now (no tap yet) loses nothing of the game.
    }
  },

  // The browser's offer to install the game, kept by the page (web/install.js).
  velantraWebInstallOffered: function() {
    var install = window.velantraInstall;
    return install && install.offered() ? 1 : 0;
  },

  velantraWebAskToInstall: function() {
    if (window.velantraInstall) window.velantraInstall.prompt();
  },

  // A text to pass on: the phone's share sheet where the browser has one (the Web Share
  // API), else the clipboard. 0 when the browser offers neither. Both answer later; a
  // refused or cancelled share loses nothing of the game.
  velantraWebShare: function(textPtr) {
    var text = UTF8ToString(textPtr);
    window.velantraShared = (window.velantraShared || []).concat([text]);
    try {
      if (typeof navigator.share === 'function' &&
          (typeof navigator.canShare !== 'function' || navigator.canShare({text: text}))) {
        navigator.share({text: text}).catch(function() {});
        return 1;
      }
      if (navigator.clipboard && typeof navigator.clipboard.writeText === 'function') {
        navigator.clipboard.writeText(text).catch(function() {});
        return 1;
      }
    } catch (ignored) {
    }
    return 0;
  },

  // The calendar's clock of the page: JavaScript's Date, in seconds since 1970 (UTC).
  velantraWebUtcSeconds: function() {
    return Math.floor(Date.now() / 1000);
  },

  velantraWebLog: function(linePtr) {
    console.log(UTF8ToString(linePtr).replace(/\n$/, ''));
  },
});
