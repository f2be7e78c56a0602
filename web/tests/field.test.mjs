// The WebAssembly module against the native library of the same sources: the same field, bit for bit,
// the same beam-axis figures, and the model's own refusal in both languages.
import assert from "node:assert/strict";
import { test } from "node:test";

import { dataRows, loadModule, python, seriesCsv } from "./support.mjs";

// Box texts as a user types them: the defaults, the highest voltage, clamped voltages and angles, and
// decimals that are not short in binary.
const kConditions = [
  { kv: "100", angle: "16", inh: "2.5", al: "1.0", cu: "0" },
  { kv: "148", angle: "10", inh: "2.5", al: "1.0", cu: "0.2" },
  { kv: "160", angle: "8", inh: "1", al: "0", cu: "0" },
  { kv: "35", angle: "25", inh: "3", al: "2", cu: "0" },
  { kv: "87.3", angle: "13.7", inh: "2.55", al: "0.123", cu: "0.0375" },
  { kv: "60.05", angle: "19.99", inh: "0.7", al: "4.4", cu: "0.01" },
];
const kModels = ["tucker", "nist"];
const kGrids = [
  ["photonFluence", "photon_fluence"],
  ["energyFluence", "energy_fluence"],
  ["airKerma", "air_kerma"],
  ["hvlRelative", "hvl_rel"],
  ["hvlMm", "hvl_mm"],
];

// The native fields and figures of every case: the raw doubles of each grid, then the figures as JSON.
function nativeCases(cases) {
  const code = `
import json, sys, numpy as np, orvane
out = sys.stdout.buffer
for c in json.load(sys.stdin):
    args = dict(kv=float(c["kv"]), angle=float(c["angle"]), inherent_mm=float(c["inh"]),
                al_mm=float(c["al"]), cu_mm=float(c["cu"]), model=c["model"])
    f = orvane.field(**args)
    for name in ${JSON.stringify(kGrids.map(([, py]) => py))} + ["axis_spectrum"]:
        out.write(np.ascontiguousarray(getattr(f, name), dtype="<f8").tobytes())
    args["kv"] = [f.conditions.kv]
    s = orvane.series(**args)
    figures = dict(kv=f.conditions.kv, angle=f.conditions.angle, hvl1=float(s.hvl1_mm_al[0]),
                   hvl2=float(s.hvl2_mm_al[0]), mean=float(s.mean_energy_keV[0]),
                   heel=float(s.kerma_anode_over_cathode[0]), axisHvl=f.axis_hvl_mm)
    line = json.dumps(figures).encode().ljust(1024)
    out.write(line)
`;
  return python(code, "en", JSON.stringify(cases));
}

test("the module's field is the native library's, bit for bit, under both models", async () => {
  const m = await loadModule();
  const cases = kModels.flatMap((model) => kConditions.map((c) => ({ ...c, model })));
  const native = nativeCases(cases);
  const gridBytes = 151 * 151 * 8;
  const spectrumBytes = 300 * 8;
  let at = 0;
  for (const c of cases) {
    const field = m.field(c, false, "en");
    assert.equal(field.refused, undefined, JSON.stringify(c));
    for (const [name] of kGrids) {
      const expected = native.subarray(at, at + gridBytes);
      at += gridBytes;
      const actual = Buffer.from(field.grids[name].buffer, field.grids[name].byteOffset, gridBytes);
      assert.ok(actual.equals(expected), `${name} differs for ${JSON.stringify(c)}`);
    }
    const spectrum = native.subarray(at, at + spectrumBytes);
    at += spectrumBytes;
    assert.ok(Buffer.from(field.axisSpectrum.buffer, field.axisSpectrum.byteOffset, spectrumBytes).equals(spectrum),
      `beam-axis spectrum differs for ${JSON.stringify(c)}`);
    const figures = JSON.parse(native.subarray(at, at + 1024).toString().trim());
    at += 1024;
    assert.deepEqual(
      [field.conditions.kv, field.conditions.angle, field.figures.hvl1Mm, field.figures.hvl2Mm,
        field.figures.meanEnergyKeV, field.figures.heelRatio, field.figures.hvl1Mm],
      [figures.kv, figures.angle, figures.hvl1, figures.hvl2, figures.mean, figures.heel, figures.axisHvl],
      JSON.stringify(c));
  }
  assert.equal(at, native.length);
});

test("a clamped voltage or angle is used at its range's end and said so", async () => {
  const m = await loadModule();
  const field = m.field({ kv: "160", angle: "8", inh: "2.5", al: "1", cu: "0", model: "tucker" }, false, "en");
  assert.equal(field.conditions.kv, 148);
  assert.equal(field.conditions.angle, 10);
  assert.equal(field.notices.length, 2);
  assert.match(field.notices[0], /160.*40 to 148.*148 is used/);
});

test("40 kV under 20 mm Cu is refused with the model's own message in both languages", async () => {
  const m = await loadModule();
  const typed = { kv: "40", angle: "16", inh: "2.5", al: "1.0", cu: "20", model: "tucker" };
  for (const language of ["ja", "en"]) {
    const native = python(
      `import orvane
try:
    orvane.field(kv=40, angle=16, inherent_mm=2.5, al_mm=1.0, cu_mm=20)
except ValueError as e:
    print(e, end="")`, language).toString("utf8");
    const field = m.field(typed, false, language);
    assert.ok(native.length > 0);
    assert.equal(field.refused, native);
    assert.equal(field.grids, undefined);
  }
});

test("bad texts: a thickness that is none is refused naming its box; from a link, the default is used", async () => {
  const m = await loadModule();
  const typed = { kv: "abc", angle: "16", inh: "-1", al: "1.0", cu: "x", model: "other" };
  const refused = m.field({ ...typed, model: "tucker" }, false, "en");
  assert.match(refused.refused, /Inherent filtration \(mm Al\).*"-1"/);
  const linked = m.field(typed, true, "ja");
  assert.equal(linked.refused, undefined);
  assert.deepEqual([linked.conditions.kv, linked.conditions.inh, linked.conditions.cu, linked.conditions.model],
    [100, 2.5, 0, "tucker"]);
  assert.equal(linked.notices.length, 4);
  assert.match(linked.notices.join("\n"), /kv の「abc」.*既定の 100/);
});

test("the beam-quality table across voltage is orvane-series' table", async () => {
  const m = await loadModule();
  const c = { kv: "100", angle: "12.5", inh: "2.5", al: "1.0", cu: "0.1", model: "nist" };
  const series = m.series(c, "en");
  assert.equal(series.refused, undefined);
  assert.equal(series.kv.length, 109);
  assert.deepEqual(dataRows(series.csv), dataRows(seriesCsv(c)));
});
