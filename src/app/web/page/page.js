// The page around the game: checks that the browser can run it, shows the loading bar, decides
// whether this tab owns the saved data, loads the data folder from the browser's storage before
// the game starts and stores it after each write, maps the browser's back gesture to the game's
// back key, and replaces the canvas by a clear message when anything fails.
(function () {
    'use strict';
    const $ = (id) => document.getElementById(id);
    const canvas = $('canvas');
    // What the page knows, for the player's eyes (notices) and for tests (window.m3Page).
    const page = {
        saving: false, storing: false, textFocus: false, firstFrameMs: null, error: null, notices: [], scene: null, scenes: [],
        // The running game's state and where its named elements are (see m3_probe in WebMain.cpp).
        probe: (names) => JSON.parse(Module.ccall('m3_probe', 'string', ['number', 'string'], [Module.game, (names || []).join(',')])),
    };
    window.m3Page = page;

    function fail(text) {
        if (page.error) return;
        page.error = text;
        console.error(text);
        $('message-text').textContent = text;
        $('message').hidden = false;
        $('loading').hidden = true;
        canvas.style.visibility = 'hidden';
    }

    function notice(text) {
        page.notices.push(text);
        const n = $('notice');
        n.textContent = page.notices.join(' ');
        n.hidden = false;
    }

    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
        fail('This browser cannot run WebAssembly, which the game needs. Please open it in a ' +
            'current browser (or turn WebAssembly on).');
        return;
    }

    // Loading bar: the WebAssembly download and the data package's, by their byte counts.
    const progress = { wasm: [0, 0], data: [0, 0] };
    function showProgress() {
        const done = progress.wasm[0] + progress.data[0];
        const total = progress.wasm[1] + progress.data[1];
        const share = total > 0 ? Math.min(1, done / total) : 0;
        $('loading-fill').style.width = (share * 100).toFixed(1) + '%';
        $('loading').setAttribute('aria-valuenow', Math.round(share * 100));
        $('loading-text').textContent = total > 0
            ? 'Loading… ' + (done / 1048576).toFixed(1) + ' of ' + (total / 1048576).toFixed(1) + ' MB'
            : 'Loading…';
    }

    async function fetchWithProgress(url) {
        const response = await fetch(url);
        if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
        const length = Number(response.headers.get('Content-Length')) || 0;
        progress.wasm = [0, length];
        if (!response.body || !response.body.getReader) return new Uint8Array(await response.arrayBuffer());
        const reader = response.body.getReader();
        const parts = [];
        let received = 0;
        for (;;) {
            const { done, value } = await reader.read();
            if (done) break;
            parts.push(value);
            received += value.length;
            progress.wasm = [received, Math.max(length, received)];
            showProgress();
        }
        const bytes = new Uint8Array(received);
        let at = 0;
        for (const p of parts) { bytes.set(p, at); at += p.length; }
        return bytes;
    }

    // Storing the data folder: one store at a time, one more if something changed meanwhile.
    let storeAgain = false;
    function store() {
        if (!page.saving) return;
        if (page.storing) { storeAgain = true; return; }
        page.storing = true;
        FS.syncfs(false, (err) => {
            page.storing = false;
            if (err) notice('Saving in this browser failed (' + err + ').');
            if (storeAgain) { storeAgain = false; store(); }
        });
    }

    function loadDataFolder() {
        FS.mkdir('/data');
        FS.mount(IDBFS, {}, '/data');
        Module.addRunDependency('m3-data-folder');
        FS.syncfs(true, (err) => {
            if (err) {
                page.saving = false;
                notice('This browser keeps no saved data here (' + err + '): the game plays without saving.');
            }
            Module.removeRunDependency('m3-data-folder');
        });
    }

    // Whether the player has pressed a key, the mouse or the screen on this page yet; and the
    // game's sound, which starts on the first of these.
    let tapped = false, sound = null;
    const tapEvents = ['keydown', 'mousedown', 'pointerdown', 'touchstart', 'touchend', 'click'];
    function onTap() {
        tapped = true;
        if (sound && sound.state === 'suspended') sound.resume();
        if (!sound || sound.state === 'running')
            for (const type of tapEvents) document.removeEventListener(type, onTap, true);
    }
    for (const type of tapEvents) document.addEventListener(type, onTap, true);
    // The game's audio context (SDL plays through it): the browser's 'playback' latency, whose
    // longer output buffers cost the browser about half the work of the shortest ones. Sound
    // starts silent: held until the first tap in every browser (phones' hold it themselves;
    // others, headless ones among them, would start it at once).
    function openSound() {
        if (typeof AudioContext !== 'function') return;  // SDL makes its own, as it can
        try {
            sound = new AudioContext({ latencyHint: 'playback' });
        } catch (e) {
            return;
        }
        Module.SDL2 = Module.SDL2 || {};
        Module.SDL2.audioContext = sound;
        if (!tapped) sound.suspend();
        else onTap();
    }

    function start() {
        const query = new URLSearchParams(location.search);
        const args = [];
        if (/^\d+$/.test(query.get('seed') || '')) args.push('--seed', query.get('seed'));
        if (/^\w+$/.test(query.get('scene') || '')) args.push('--scene', query.get('scene'));
        window.Module = {
            canvas: canvas,
            arguments: args,
            preRun: [loadDataFolder],
            onRuntimeInitialized: () => performance.mark('m3-main'),
            print: (text) => console.log(text),
            printErr: (text) => console.warn(text),
            setStatus: (text) => {
                const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
                if (m) { progress.data = [Number(m[1]), Number(m[2])]; showProgress(); }
            },
            monitorRunDependencies: () => {},
            instantiateWasm: (imports, ready) => {
                fetchWithProgress('match3.wasm')
                    .then((bytes) => { performance.mark('m3-wasm-downloaded'); return WebAssembly.instantiate(bytes, imports); })
                    .then((result) => { performance.mark('m3-wasm-ready'); ready(result.instance, result.module); })
                    .catch((e) => fail('The game could not be loaded: ' + e.message));
                return {};
            },
            onAbort: (what) => fail('The game stopped: ' + what),
            showError: (text) => fail(text),
            onDataWritten: store,
            openSound: openSound,
            onTextFocus: followTextFocus,
            onSceneShown: (name) => { page.scene = name; page.scenes.push(name); },
            onFirstFrame: () => {
                page.firstFrameMs = performance.now();
                performance.mark('m3-first-frame');
                $('loading').hidden = true;
            },
        };
        window.addEventListener('error', (e) => {
            if (!page.firstFrameMs) fail('The game could not be loaded: ' + e.message);
        });
        const script = document.createElement('script');
        script.src = 'match3.js';
        script.onerror = () => fail('The game could not be loaded: match3.js did not download.');
        document.body.appendChild(script);
    }

    // The phone's on-screen keyboard: a canvas raises none, so a hidden text input stands in for
    // the game's focused text field. The game tells the page when a field takes or leaves the
    // keyboard and what it holds (onTextFocus); the input then holds the same text (all of it
    // selected when the field's is) and its changes are sent to the game as Backspaces and
    // typed text. Phones raise their keyboard only for an input focused during a tap, so a tap
    // that lands on a text field focuses the input at once, before the game has seen the tap.
    // Hardware keys reach the game through SDL's own key handlers, which keep them out of the
    // input.
    const textInput = $('text-input');
    let fieldText = '';  // the input's text as the game last had it
    function followTextFocus(focused, text, limit, selected) {
        page.textFocus = focused;
        if (!focused) {
            if (document.activeElement === textInput) textInput.blur();
            return;
        }
        textInput.maxLength = limit > 0 ? limit : 524288;
        if (textInput.value !== text) textInput.value = text;
        fieldText = text;
        if (document.activeElement !== textInput) textInput.focus({ preventScroll: true });
        if (selected) textInput.select();
        else textInput.setSelectionRange(text.length, text.length);
    }
    textInput.addEventListener('input', () => {
        const before = Array.from(fieldText), after = Array.from(textInput.value);
        let same = 0;
        while (same < before.length && same < after.length && before[same] === after[same]) ++same;
        fieldText = textInput.value;
        if (Module.game)
            Module.ccall('m3_keyboard', null, ['number', 'number', 'string', 'number'],
                [Module.game, before.length - same, after.slice(same).join(''), 0]);
    });
    canvas.addEventListener('touchend', (e) => {
        const touch = e.changedTouches[0];
        if (!touch || !Module.game || page.error) return;
        const box = canvas.getBoundingClientRect();
        if (Module.ccall('m3_text_field_at', 'number', ['number', 'number', 'number'],
            [Module.game, touch.clientX - box.left, touch.clientY - box.top]))
        {
            textInput.focus({ preventScroll: true });
            // A tap that the game did not take as a click on the field leaves no keyboard up.
            setTimeout(() => { if (!page.textFocus && document.activeElement === textInput) textInput.blur(); }, 500);
        }
    });

    // The browser's back gesture (or button) is the phone's back key: the page keeps one extra
    // history entry and turns each step back into an Escape press for the game.
    function pressBack() {
        for (const type of ['keydown', 'keyup'])
            window.dispatchEvent(new KeyboardEvent(type, { key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true }));
    }
    history.pushState({ m3: true }, '');
    window.addEventListener('popstate', () => { history.pushState({ m3: true }, ''); pressBack(); });

    // Page gestures that would scroll, zoom or open menus instead of playing.
    for (const type of ['gesturestart', 'dblclick'])
        document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
    document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

    // One tab owns the saved data (as one copy of the desktop game owns its data folder): the
    // first holds the lock for as long as it is open; another plays without saving.
    showProgress();
    if (navigator.locks && navigator.locks.request) {
        navigator.locks.request('match3-data-folder', { ifAvailable: true }, (lock) => {
            if (lock) {
                page.saving = true;
                start();
                return new Promise(() => {});  // held until the tab closes
            }
            page.saving = false;
            notice('The game is open in another tab, which keeps the saved data: this tab plays without saving.');
            start();
            return null;
        });
    } else {
        page.saving = true;
        start();
    }
})();
