// The README's pictures of the page, in Japanese and English, taken in headless Chromium:
//   node web/screenshots.mjs OUTPUT-FOLDER      (after scripts/web.sh build)
import path from "node:path";

import { chromium } from "playwright-core";

import { serve } from "./tests/support.mjs";

const folder = process.argv[2];
if (!folder) {
  console.error("usage: node web/screenshots.mjs OUTPUT-FOLDER");
  process.exit(2);
}
const server = await serve("orvane-web");
const browser = await chromium.launch({
  executablePath: process.env.ORVANE_CHROMIUM ?? "/usr/bin/chromium",
  args: process.getuid?.() === 0 ? ["--no-sandbox"] : [],
});
try {
  for (const language of ["ja", "en"]) {
    const page = await browser.newPage({ viewport: { width: 1200, height: 1000 } });
    await page.goto(`${server.url}?kv=120&angle=12&inh=2.5&al=1.0&cu=0.1&model=tucker&q=airKerma&lang=${language}`);
    await page.waitForFunction(() => Number(document.body.dataset.fieldShown ?? 0) >= 1);
    const map = await page.locator('[data-testid="map"]').boundingBox();
    await page.mouse.click(map.x + map.width * 0.8, map.y + map.height * 0.3); // a point's spectrum
    await page.waitForFunction(() => document.getElementById("spectrum").dataset.curves === "2");
    await page.screenshot({ path: path.join(folder, `web-${language}.png`), clip: { x: 0, y: 0, width: 1200, height: 1000 } });
    await page.close();
  }
} finally {
  await browser.close();
  server.stop();
}
