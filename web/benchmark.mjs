// The page's speed in headless Chromium on this machine, beside the native library's field time
// measured in the same run (a benchmark, not a test): a changed condition to a repainted map, the
// first field on screen after opening the page, and the page's weight gzipped.
//   node web/benchmark.mjs        (after scripts/web.sh build and the release build)
import { readFileSync } from "node:fs";
import path from "node:path";
import { gzipSync } from "node:zlib";

import { chromium } from "playwright-core";

import { python, serve, site } from "./tests/support.mjs";

const kRepeats = 15;
const kCases = [
  { name: "148 kV, 10°, 2.5 + 1.0 mm Al, 0.2 mm Cu", c: { kv: "148", angle: "10", inh: "2.5", al: "1.0", cu: "0.2" } },
  { name: "defaults (100 kV, 16°, 2.5 + 1.0 mm Al)", c: { kv: "100", angle: "16", inh: "2.5", al: "1.0", cu: "0" } },
];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function nativeMs(c) {
  const code = `
import time, orvane
args = dict(kv=${c.kv}, angle=${c.angle}, inherent_mm=${c.inh}, al_mm=${c.al}, cu_mm=${c.cu})
orvane.field(**args)
times = []
for _ in range(${kRepeats}):
    start = time.perf_counter(); orvane.field(**args); times.append((time.perf_counter() - start) * 1000)
times.sort(); print(times[len(times) // 2])`;
  return Number(python(code).toString());
}

async function pageFigures(browser, url, c) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const loaded = new Set();
  page.on("response", (response) => loaded.add(new URL(response.url()).pathname));
  await page.goto(`${url}?${new URLSearchParams({ ...c, model: "tucker", lang: "en" })}`);
  await page.waitForFunction(() => Number(document.body.dataset.fieldShown ?? 0) >= 1, null, { timeout: 60000 });
  const firstMs = Number(await page.evaluate(() => document.body.dataset.fieldShownMs));
  const changes = [];
  for (let i = 0; i < kRepeats; ++i) {
    // The same conditions typed anew ("1.0" and "1" alternately): each change computes the whole field.
    const ms = await page.evaluate(async (text) => {
      const shown = Number(document.body.dataset.fieldShown);
      const box = document.getElementById("al");
      const start = performance.now();
      box.value = text;
      box.dispatchEvent(new Event("change"));
      while (Number(document.body.dataset.fieldShown) === shown) await new Promise((r) => setTimeout(r, 1));
      return Number(document.body.dataset.fieldShownMs) - start;
    }, i % 2 ? "1.0" : "1");
    changes.push(ms);
  }
  const engine = await page.locator('[data-testid="engine"]').textContent();
  await context.close();
  const gzipped = [...loaded]
    .map((p) => path.join(site, p === "/" ? "index.html" : decodeURIComponent(p)))
    .reduce((sum, file) => { try { return sum + gzipSync(readFileSync(file), { level: 9 }).length; } catch { return sum; } }, 0);
  return { firstMs, changeMs: median(changes), engine, gzipped };
}

const isolated = await serve("orvane-web");
const plain = await serve("http.server");
const browser = await chromium.launch({
  executablePath: process.env.ORVANE_CHROMIUM ?? "/usr/bin/chromium",
  args: process.getuid?.() === 0 ? ["--no-sandbox"] : [],
});
try {
  for (const { name, c } of kCases) {
    const native = nativeMs(c);
    console.log(`${name}: native orvane.field ${native.toFixed(1)} ms (median of ${kRepeats})`);
    for (const [host, server] of [["orvane-web (isolated)", isolated], ["http.server (plain)", plain]]) {
      const f = await pageFigures(browser, server.url, c);
      console.log(`  ${host}, ${f.engine}: change to repainted map ${f.changeMs.toFixed(1)} ms = ` +
        `${(f.changeMs / native).toFixed(2)}x native; first field ${f.firstMs.toFixed(0)} ms after opening; ` +
        `page ${(f.gzipped / 1024).toFixed(0)} KB gzipped`);
    }
  }
} finally {
  await browser.close();
  isolated.stop();
  plain.stop();
}
