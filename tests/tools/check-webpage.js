// The exported web page in headless Chromium, driven through the DevTools protocol over a pipe
// (no network): at the picture's size and scaled to 50% and 150% by CSS, the hotspot under the
// centre of every pixel is the one `hsp hit` names, except on outline pixels (within a pixel
// of an edge), whose disagreements are counted and printed; Tab visits the hotspots in the
// order they win, each showing a focus outline; every hotspot has the accessible name of its
// hotspot's name.
//   node check-webpage.js CHROMIUM HSP FILE.hsp PAGE.html PROFILE_DIR
'use strict';
const {spawn, spawnSync} = require('child_process');
const path = require('path');

const [chromium, hsp, hspFile, pagePath, profile] = process.argv.slice(2);
const failures = [];
const fail = (text) => failures.push(text);

const info = JSON.parse(spawnSync(hsp, ['info', '--json', hspFile], {encoding: 'utf8'}).stdout);
const W = info.width, H = info.height;

// What the library's hit rule says for every pixel, through `hsp hit FILE -`.
let lines = '';
for (let y = 0; y < H; ++y)
    for (let x = 0; x < W; ++x) lines += `${x} ${y}\n`;
const answers = spawnSync(hsp, ['hit', hspFile, '-'], {input: lines, encoding: 'utf8',
                                                      maxBuffer: 1 << 26})
                    .stdout.split('\n');
const expected = answers.slice(0, W * H).map((l) => (l === '-1' ? null : l.split('\t')[1]));

// The hotspots the page shows, in the order they win.
const shown = info.hotspots.filter((h) => h.enabled && h.priority < 999 && h.points.length >= 3)
                  .map((h, i) => ({h, i}))
                  .sort((a, b) => a.h.priority - b.h.priority || a.i - b.i)
                  .map((e) => e.h);

function nearOutline(x, y) {
    for (const h of shown) {
        const p = h.points;
        for (let i = 0; i < p.length; ++i) {
            const [ax, ay] = p[i], [bx, by] = p[(i + 1) % p.length];
            const dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
            const t = l2 ? Math.max(0, Math.min(1, ((x - ax) * dx + (y - ay) * dy) / l2)) : 0;
            if (Math.hypot(x - ax - t * dx, y - ay - t * dy) <= 1) return true;
        }
    }
    return false;
}

const flags = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
               '--remote-debugging-pipe', 'about:blank'];
if (process.getuid && process.getuid() === 0) flags.unshift('--no-sandbox');
const browser = spawn(chromium, flags, {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
let browserLog = '';
browser.stderr.on('data', (d) => { browserLog += d; });
const toBrowser = browser.stdio[3], fromBrowser = browser.stdio[4];

let nextId = 1, pending = new Map(), buffered = '';
fromBrowser.on('data', (chunk) => {
    buffered += chunk;
    let end;
    while ((end = buffered.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffered.slice(0, end));
        buffered = buffered.slice(end + 1);
        if (message.id && pending.has(message.id)) {
            const {resolve, reject} = pending.get(message.id);
            pending.delete(message.id);
            message.error ? reject(new Error(JSON.stringify(message.error))) :
                            resolve(message.result);
        }
    }
});
function send(method, params = {}, sessionId) {
    const id = nextId++;
    toBrowser.write(JSON.stringify({id, method, params, sessionId}) + '\0');
    return new Promise((resolve, reject) => pending.set(id, {resolve, reject}));
}

async function main() {
    const {targetId} = await send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await send('Target.attachToTarget', {targetId, flatten: true});
    const page = (method, params) => send(method, params, sessionId);
    const evaluate = async (expression) => {
        const r = await page('Runtime.evaluate', {expression, returnByValue: true,
                                                  awaitPromise: true});
        if (r.exceptionDetails) throw new Error(JSON.stringify(r.exceptionDetails));
        return r.result.value;
    };
    await page('Emulation.setDeviceMetricsOverride',
               {width: Math.ceil(W * 1.5) + 40, height: Math.ceil(H * 1.5) + 40,
                deviceScaleFactor: 1, mobile: false});
    const url = 'file://' + path.resolve(pagePath);
    const load = async () => {
        await page('Page.navigate', {url});
        for (let i = 0; i < 200; ++i) {
            // The old document may still answer just after the navigation starts.
            if (await evaluate(`location.href === ${JSON.stringify(url)} &&
                                document.readyState === 'complete'`)) return;
            await new Promise((r) => setTimeout(r, 25));
        }
        throw new Error('the page does not finish loading');
    };

    for (const scale of [1, 0.5, 1.5]) {
        await load();
        const seen = await evaluate(`(() => {
            const map = document.querySelector('.hotspot-map');
            map.style.width = '${W * scale}px';
            const box = map.querySelector('svg').getBoundingClientRect();
            const ids = [];
            for (let y = 0; y < ${H}; ++y)
                for (let x = 0; x < ${W}; ++x) {
                    const e = document.elementFromPoint(box.left + (x + 0.5) * ${scale},
                                                        box.top + (y + 0.5) * ${scale});
                    const spot = e && e.closest('.hotspot');
                    ids.push(spot ? spot.dataset.id : null);
                }
            return {ids, width: box.width, height: box.height};
        })()`);
        if (Math.abs(seen.width - W * scale) > 0.01 || Math.abs(seen.height - H * scale) > 0.01)
            fail(`at ${scale * 100}%: the overlay is ${seen.width} x ${seen.height}`);
        let outline = 0, inside = 0;
        for (let y = 0; y < H; ++y)
            for (let x = 0; x < W; ++x) {
                const k = y * W + x;
                if (seen.ids[k] === expected[k]) continue;
                if (nearOutline(x, y)) { ++outline; continue; }
                if (++inside <= 5)
                    fail(`at ${scale * 100}%: pixel ${x},${y} is hotspot ${seen.ids[k]} in the ` +
                         `browser, ${expected[k]} by our rule`);
            }
        if (inside > 5) fail(`at ${scale * 100}%: ${inside} pixels off the outlines disagree`);
        console.log(`at ${scale * 100}%: ${outline} of ${W * H} pixels disagree on outlines, ` +
                    `${inside} elsewhere`);
    }

    // Tab from the start of the page, as a keyboard user does.
    await load();
    const order = [];
    for (let i = 0; i < shown.length + 1; ++i) {
        for (const type of ['keyDown', 'keyUp'])
            await page('Input.dispatchKeyEvent', {type, key: 'Tab', code: 'Tab',
                                                   windowsVirtualKeyCode: 9});
        order.push(await evaluate(`(() => {
            const e = document.activeElement;
            if (!e || !e.classList || !e.classList.contains('hotspot')) return null;
            const stroke = getComputedStyle(e.querySelector('polygon')).stroke;
            return e.dataset.id + (stroke && stroke !== 'none' ? '' : ' without an outline');
        })()`));
    }
    const want = shown.map((h) => String(h.id));
    if (JSON.stringify(order.slice(0, want.length)) !== JSON.stringify(want))
        fail(`Tab visits ${JSON.stringify(order)}, expected ${JSON.stringify(want)}`);
    if (order[want.length] !== null) fail('Tab stays among the hotspots after the last');

    // Every hotspot's accessible name, as the accessibility tree gives it.
    await page('DOM.enable');
    await page('Accessibility.enable');
    const {root} = await page('DOM.getDocument', {depth: -1});
    const {nodeIds} = await page('DOM.querySelectorAll', {nodeId: root.nodeId,
                                                          selector: '.hotspot'});
    if (nodeIds.length !== shown.length)
        fail(`the page shows ${nodeIds.length} hotspots, expected ${shown.length}`);
    for (const nodeId of nodeIds) {
        const {attributes} = await page('DOM.getAttributes', {nodeId});
        const id = attributes[attributes.indexOf('data-id') + 1];
        const {nodes} = await page('Accessibility.getPartialAXTree', {nodeId,
                                                                      fetchRelatives: false});
        const name = nodes[0] && nodes[0].name ? nodes[0].name.value : '';
        const hotspot = shown.find((h) => String(h.id) === id);
        if (!hotspot || name !== hotspot.name)
            fail(`hotspot ${id} has the accessible name ${JSON.stringify(name)}`);
    }
}

main().catch((e) => fail(String(e.stack || e))).finally(async () => {
    const exited = new Promise((resolve) => browser.once('exit', resolve));
    browser.kill();
    await exited;
    if (failures.length) {
        for (const f of failures) console.error('FAIL: ' + f);
        if (browserLog) console.error(browserLog.slice(-2000));
        process.exit(1);
    }
    console.log('the page agrees with the hit rule, Tab order and names');
    process.exit(0);
});
