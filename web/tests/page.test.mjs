// The page in headless Chromium, as a user drives it: a link with conditions, the read-out and the
// figures against the native library, the CSV against orvane-export, the slider, the languages, a
// link with bad parameters, and the page from a plain static host.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { after, before, test } from "node:test";

import { chromium } from "playwright-core";

import { dataRows, exportedFieldCsv, python, serve } from "./support.mjs";

let browser;
let server;

before(async () => {
  server = await serve("orvane-web");
  browser = await chromium.launch({
    executablePath: process.env.ORVANE_CHROMIUM ?? "/usr/bin/chromium",
    args: process.getuid?.() === 0 ? ["--no-sandbox"] : [],
  });
});

after(async () => {
  await browser?.close();
  server?.stop();
});

async function open(query, { base = server.url, context = undefined } = {}) {
  const page = await (context ?? browser).newPage({ acceptDownloads: true });
  const problems = [];
  page.on("pageerror", (error) => problems.push(String(error)));
  await page.goto(`${base}?${query}`);
  await fieldShown(page, 1);
  return { page, problems };
}

// Waits until the page has shown its `count`th field.
async function fieldShown(page, count) {
  await page.waitForFunction((n) => Number(document.body.dataset.fieldShown ?? 0) >= n, count, { timeout: 60000 });
}

const byTestId = (page, id) => page.locator(`[data-testid="${id}"]`);

function nativeFigures(c, point) {
  const code = `
import json, orvane
args = dict(kv=${c.kv}, angle=${c.angle}, inherent_mm=${c.inh}, al_mm=${c.al}, cu_mm=${c.cu}, model="${c.model}")
f = orvane.field(**args)
args["kv"] = [f.conditions.kv]
s = orvane.series(**args)
print(json.dumps(dict(hvl1=float(s.hvl1_mm_al[0]), hvl2=float(s.hvl2_mm_al[0]), mean=float(s.mean_energy_keV[0]),
                      heel=float(s.kerma_anode_over_cathode[0]), kerma=float(f.air_kerma[${point.row}, ${point.column}]))))`;
  return JSON.parse(python(code).toString());
}

test("a link with conditions shows the native numbers and downloads orvane-export's CSV", async () => {
  const c = { kv: "148", angle: "10", inh: "2.5", al: "1.0", cu: "0.2", model: "nist" };
  const { page, problems } = await open(new URLSearchParams({ ...c, q: "airKerma", lang: "en" }).toString());
  assert.match(await byTestId(page, "engine").textContent(), /several threads/);
  const point = { column: 120, row: 40 }; // x = +9 cm, y = -7 cm
  const native = nativeFigures(c, point);
  assert.equal(await byTestId(page, "axis-hvl1").textContent(), String(native.hvl1));
  assert.equal(await byTestId(page, "axis-hvl2").textContent(), String(native.hvl2));
  assert.equal(await byTestId(page, "mean-energy").textContent(), native.mean.toFixed(2));
  assert.equal(await byTestId(page, "heel-ratio").textContent(), native.heel.toFixed(3));

  const box = await byTestId(page, "map").boundingBox();
  await page.mouse.move(box.x + ((point.column + 0.5) / 151) * box.width, box.y + ((150 - point.row + 0.5) / 151) * box.height);
  assert.equal(await byTestId(page, "readout").textContent(), `x = 9.0 cm, y = -7.0 cm: Air kerma (relative) ${native.kerma.toFixed(4)}`);

  const [download] = await Promise.all([page.waitForEvent("download"), byTestId(page, "download-csv").click()]);
  const csv = readFileSync(await download.path(), "utf8");
  const exported = exportedFieldCsv(c);
  assert.equal(dataRows(csv).length, 1 + 151 * 151);
  assert.deepEqual(dataRows(csv), dataRows(exported));
  assert.equal(csv, exported);
  assert.deepEqual(problems, []);
  await page.close();
});

test("a measured output gives the native air kerma per mAs under the pointer", async () => {
  const c = { kv: "120", angle: "12", inh: "2.5", al: "1.0", cu: "0.1", model: "nist" };
  const { page, problems } = await open(new URLSearchParams({ ...c, q: "airKerma", lang: "en" }).toString());
  await byTestId(page, "measured-kv").fill("80");
  await byTestId(page, "measured-output").fill("52.5");
  await byTestId(page, "measured-distance").fill("75");
  await byTestId(page, "measured-distance").dispatchEvent("change");
  await page.waitForFunction(() => /µGy\/mAs/.test(document.querySelector("#output").textContent));
  const point = { column: 20, row: 110 }; // x = -11 cm, y = +7 cm
  const native = JSON.parse(python(`
import json, orvane
f = orvane.field(kv=${c.kv}, angle=${c.angle}, inherent_mm=${c.inh}, al_mm=${c.al}, cu_mm=${c.cu}, model="${c.model}",
                 measured=(80, 52.5, 75))
print(json.dumps(dict(output=f.output_uGy_per_mAs, kerma=float(f.air_kerma_uGy_per_mAs[${point.row}, ${point.column}]))))`).toString());
  assert.match(await page.locator("#output").textContent(), new RegExp(`^Beam-axis output: ${native.output.toPrecision(4)} `));

  const box = await byTestId(page, "map").boundingBox();
  await page.mouse.move(box.x + ((point.column + 0.5) / 151) * box.width, box.y + ((150 - point.row + 0.5) / 151) * box.height);
  assert.match(await byTestId(page, "readout").textContent(), new RegExp(`^x = -11\\.0 cm, y = 7\\.0 cm: .*, air kerma ${native.kerma.toPrecision(4)} µGy/mAs \\(measured\\)$`));
  assert.deepEqual(problems, []);
  await page.close();
});

test("moving the voltage slider recomputes and repaints the map", async () => {
  const { page } = await open("kv=100&angle=16&inh=2.5&al=1.0&cu=0&model=tucker&q=hvlMm&lang=en");
  const before = await byTestId(page, "map").evaluate((canvas) => canvas.toDataURL());
  const hvlBefore = await byTestId(page, "axis-hvl1").textContent();
  await byTestId(page, "kv-slider").fill("60");
  await fieldShown(page, 2);
  assert.equal(await byTestId(page, "kv").inputValue(), "60");
  assert.notEqual(await byTestId(page, "map").evaluate((canvas) => canvas.toDataURL()), before);
  assert.notEqual(await byTestId(page, "axis-hvl1").textContent(), hvlBefore);
  assert.match(page.url(), /kv=60&/);
  await page.close();
});

test("the language switches every text, the model's refusals included, and is remembered", async () => {
  const context = await browser.newContext({ locale: "en-US" });
  const { page } = await open("kv=40&angle=16&inh=2.5&al=1.0&cu=0&model=tucker", { context });
  assert.equal(await page.locator('label[for="kv"]').textContent(), "Tube voltage (kV)");
  await byTestId(page, "language").selectOption("ja");
  await fieldShown(page, 2);
  assert.equal(await page.locator('label[for="kv"]').textContent(), "管電圧（kV）");
  assert.equal(await page.evaluate(() => document.documentElement.lang), "ja");
  await byTestId(page, "cu").fill("20");
  await byTestId(page, "cu").press("Enter");
  const native = python(
    `import orvane
try:
    orvane.field(kv=40, angle=16, inherent_mm=2.5, al_mm=1.0, cu_mm=20)
except ValueError as e:
    print(e, end="")`, "ja").toString("utf8");
  await page.waitForFunction(() => document.body.classList.contains("refused"));
  assert.equal(await byTestId(page, "notice").textContent(), `計算できません: ${native}`);
  await page.goto(page.url().replace(/&lang=ja/, ""));
  await page.waitForFunction(() => document.documentElement.lang === "ja");
  assert.equal(await page.locator('label[for="kv"]').textContent(), "管電圧（kV）");
  await context.close();
});

test("a link with bad parameters uses the defaults and says which", async () => {
  const { page } = await open("kv=abc&angle=16&inh=-1&cu=0&model=foo&q=bar&lang=en");
  const notice = await byTestId(page, "notice").textContent();
  for (const expected of [/kv "abc"/, /inh "-1"/, /gives no al/, /model "foo"/, /q "bar"/])
    assert.match(notice, expected);
  assert.equal(await byTestId(page, "kv").inputValue(), "100");
  assert.equal(await byTestId(page, "inherent").inputValue(), "2.5");
  assert.equal(await byTestId(page, "model").inputValue(), "tucker");
  assert.equal(await byTestId(page, "quantity").inputValue(), "airKerma");
  assert.notEqual(await byTestId(page, "axis-hvl1").textContent(), "");
  await page.close();
});

test("from a plain static host the single-threaded module computes the same field", async () => {
  const plain = await serve("http.server");
  try {
    const query = "kv=100&angle=16&inh=2.5&al=1.0&cu=0&model=tucker&lang=en";
    const { page, problems } = await open(query, { base: plain.url });
    assert.match(await byTestId(page, "engine").textContent(), /one thread/);
    const single = await byTestId(page, "axis-hvl1").textContent();
    const isolated = await open(query);
    assert.equal(await byTestId(isolated.page, "axis-hvl1").textContent(), single);
    assert.deepEqual(problems, []);
    await page.close();
    await isolated.page.close();
  } finally {
    plain.stop();
  }
});
