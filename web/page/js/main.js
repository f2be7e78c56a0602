// The page: its state is its address (?kv=&angle=&inh=&al=&cu=&model=&q=&lang=); every change of a
// condition recomputes the field in the worker and redraws the views.
import { ask } from "./compute.js";
import { cellAt, centreOf, kColumns, kRows, paintBar, paintMap, placeTicks, xCm, yCm } from "./map.js";
import { drawPlot } from "./plots.js";
import { fill, texts } from "./texts.js";

const $ = (id) => document.getElementById(id);
const kConditionKeys = ["kv", "angle", "inh", "al", "cu"];
const kBoxes = { kv: "kv", angle: "angle", inh: "inherent", al: "al", cu: "cu" };
const kQuantities = ["photonFluence", "energyFluence", "airKerma", "hvlMm"];
const kStoredLanguage = "orvane.language";
const kStoredMeasurement = "orvane.measured";

const state = {
  language: "ja",
  about: null,
  quantity: "airKerma",
  field: null, // the last field computed
  point: { column: (kColumns - 1) / 2, row: (kRows - 1) / 2 }, // the chosen point (beam centre)
  pointSpectrum: null,
  pinned: null,
  outputUGyPerMas: null,
  kermaUGyPerMas: null, // air kerma per mAs at each point of the field shown, from the module
  linkNotices: [],
  fieldNotices: [],
  outputNotice: "",
};

const t = (key, values) => fill(texts[state.language][key] ?? key, values);

function initialLanguage(params) {
  const asked = params.get("lang");
  if (asked === "ja" || asked === "en") return asked;
  const stored = localStorage.getItem(kStoredLanguage);
  if (stored === "ja" || stored === "en") return stored;
  return (navigator.languages?.[0] ?? navigator.language ?? "ja").toLowerCase().startsWith("ja") ? "ja" : "en";
}

function typedConditions() {
  const c = { model: $("model").value };
  for (const key of kConditionKeys) c[key] = $(kBoxes[key]).value;
  return c;
}

// The address holds what the page shows, so a reload or a shared link shows the same.
function writeAddress() {
  const params = new URLSearchParams();
  const c = typedConditions();
  for (const key of kConditionKeys) params.set(key, c[key].trim());
  params.set("model", c.model);
  params.set("q", state.quantity);
  params.set("lang", state.language);
  history.replaceState(null, "", `${location.pathname}?${params}`);
}

function showNotices() {
  const lines = [...state.linkNotices, ...state.fieldNotices, state.outputNotice].filter(Boolean);
  $("notice").replaceChildren(...lines.map((line) => Object.assign(document.createElement("p"), { textContent: line })));
}

function applyTexts() {
  document.documentElement.lang = state.language;
  for (const element of document.querySelectorAll("[data-text]")) element.textContent = t(element.dataset.text);
  $("language").value = state.language;
  if (state.about) {
    for (const option of $("model").options) {
      const model = state.about.models.find((m) => m.name === option.value);
      option.title = model?.description ?? "";
    }
  }
}

async function loadAbout() {
  const about = await ask("about", { language: state.language });
  if (about.failed) throw new Error(about.failed);
  state.about = about;
  $("version").textContent = about.version;
  $("engine").textContent = t(about.threaded ? "engineThreads" : "engineSingle");
  const chosen = $("model").value;
  $("model").replaceChildren(
    ...about.models.map((m) => Object.assign(document.createElement("option"), { value: m.name, textContent: m.name })),
  );
  if (chosen) $("model").value = chosen;
  showModelDescription();
}

function showModelDescription() {
  const model = state.about?.models.find((m) => m.name === $("model").value);
  $("model-description").textContent = model?.description ?? "";
}

// One field computed at a time; a change while one is computed asks again for the newest conditions.
let computing = false;
let again = false;
async function computeField(fromLink = false) {
  if (computing) {
    again = true;
    return;
  }
  computing = true;
  document.body.classList.add("computing");
  const reply = await ask("field", { conditions: typedConditions(), fromLink, language: state.language });
  computing = false;
  if (again) {
    again = false;
    computeField();
    return;
  }
  document.body.classList.remove("computing");
  if (reply.failed) {
    state.fieldNotices = [t("loadFailed", { reason: reply.failed })];
    showNotices();
    return;
  }
  state.fieldNotices = [...reply.notices];
  if (reply.refused) {
    state.fieldNotices.push(t("refused", { reason: reply.refused }));
    document.body.classList.add("refused");
    showNotices();
    return;
  }
  document.body.classList.remove("refused");
  state.field = reply;
  const used = reply.conditions;
  $("kv").value = used.kvText;
  $("angle").value = used.angleText;
  $("kv-slider").value = used.kv;
  $("angle-slider").value = used.angle;
  if (fromLink) {
    $("inherent").value = String(used.inh);
    $("al").value = String(used.al);
    $("cu").value = String(used.cu);
    $("model").value = used.model;
    showModelDescription();
  }
  writeAddress();
  showNotices();
  showFigures();
  await Promise.all([drawField(), refreshOutput(), refreshPointSpectrum()]);
  // For scripts: how many fields were shown, and when the last one was (ms since the page opened).
  document.body.dataset.fieldShown = String(Number(document.body.dataset.fieldShown ?? 0) + 1);
  document.body.dataset.fieldShownMs = String(performance.now());
}

function showFigures() {
  const f = state.field.figures;
  $("axis-hvl1").textContent = String(f.hvl1Mm);
  $("axis-hvl2").textContent = String(f.hvl2Mm);
  $("homogeneity").textContent = f.homogeneity.toFixed(3);
  $("mean-energy").textContent = f.meanEnergyKeV.toFixed(2);
  $("heel-ratio").textContent = f.heelRatio.toFixed(3);
}

const gridOf = (field, quantity = state.quantity) => field.grids[quantity];
const formatValue = (value, quantity = state.quantity) => (quantity === "hvlMm" ? value.toFixed(3) : value.toFixed(4));

function ratioGrid() {
  const now = gridOf(state.field);
  const pinned = gridOf(state.pinned);
  return now.map((v, i) => v / pinned[i]);
}

async function drawField() {
  if (!state.field) return;
  const about = state.about.ranges;
  const ratio = state.pinned && $("compare").value === "ratio";
  const grid = ratio ? ratioGrid() : gridOf(state.field);
  const unit = ratio ? 1 : centreOf(grid);
  const format = (v) => v.toFixed(2);
  const jobs = [paintMap($("map"), grid, unit), paintBar($("colour-bar"), $("bar-labels"), about.scaleLow, about.scaleHigh, unit, format)];
  $("pinned-frame").hidden = !state.pinned || ratio;
  if (state.pinned && !ratio) {
    const pinnedGrid = gridOf(state.pinned);
    jobs.push(paintMap($("pinned-map"), pinnedGrid, centreOf(pinnedGrid)));
  }
  $("pinned-label").textContent = state.pinned ? t("pinned", { conditions: conditionsText(state.pinned.conditions) }) : "";
  drawProfiles(grid);
  await Promise.all(jobs);
  markPoint();
}

// The chosen point (whose spectrum and profiles are drawn) as a small black square on the map.
function markPoint() {
  const { column, row } = state.point;
  if (column === (kColumns - 1) / 2 && row === (kRows - 1) / 2) return;
  const context = $("map").getContext("2d");
  context.strokeStyle = "#000";
  context.lineWidth = 1;
  context.strokeRect(column - 1.5, kRows - 1 - row - 1.5, 4, 4);
}

function conditionsText(c) {
  return t("conditionsText", { kv: c.kvText, angle: c.angleText, inh: c.inh, al: c.al, cu: c.cu, model: c.model });
}

function drawProfiles(grid) {
  const { column, row } = state.point;
  const xs = Array.from({ length: kColumns }, (_, c) => xCm(c));
  const ys = Array.from({ length: kRows }, (_, r) => yCm(r));
  const name = t(state.quantity === "hvlMm" ? "hvl" : state.quantity);
  drawPlot($("profile-x"), t("profileX", { y: yCm(row) }), t("positionCm"), name, xs, [
    { label: name, values: Array.from({ length: kColumns }, (_, c) => grid[row * kColumns + c]), colour: "#c00" },
  ]);
  drawPlot($("profile-y"), t("profileY", { x: xCm(column) }), t("positionCm"), name, ys, [
    { label: name, values: Array.from({ length: kRows }, (_, r) => grid[r * kColumns + column]), colour: "#06c" },
  ]);
}

function drawSpectra() {
  if (!state.field) return;
  const series = [{ label: t("axisSpectrum"), values: Array.from(state.field.axisSpectrum), colour: "#000" }];
  if (state.pointSpectrum) {
    const { column, row } = state.point;
    series.push({ label: t("pointSpectrum", { x: xCm(column), y: yCm(row) }), values: Array.from(state.pointSpectrum), colour: "#c00" });
  }
  drawPlot($("spectrum"), t("spectrumTitle"), t("energy"), t("relative"), Array.from(state.about.energiesKeV), series);
  $("spectrum").dataset.curves = String(series.length);
}

async function refreshPointSpectrum() {
  const { column, row } = state.point;
  const atCentre = column === (kColumns - 1) / 2 && row === (kRows - 1) / 2;
  state.pointSpectrum = null;
  if (!atCentre) {
    const reply = await ask("spectrum", { conditions: typedConditions(), x: xCm(column) * 10, y: yCm(row) * 10, language: state.language });
    if (!reply.superseded && reply.relative) state.pointSpectrum = reply.relative;
  }
  drawSpectra();
}

function showReadout(event) {
  if (!state.field) return;
  const { column, row } = cellAt($("map"), event);
  const ratio = state.pinned && $("compare").value === "ratio";
  const value = ratio ? gridOf(state.field)[row * kColumns + column] / gridOf(state.pinned)[row * kColumns + column] : gridOf(state.field)[row * kColumns + column];
  const name = ratio ? t("compareRatio") : t(state.quantity === "hvlMm" ? "hvl" : state.quantity);
  let text = t("readout", { x: xCm(column).toFixed(1), y: yCm(row).toFixed(1), name, value: formatValue(value, ratio ? "ratio" : state.quantity) });
  if (state.kermaUGyPerMas !== null) {
    text += t("readoutKerma", { kerma: state.kermaUGyPerMas[row * kColumns + column].toPrecision(4) });
  }
  $("readout").textContent = text;
}

// The measured output: kept in this browser, checked by the calculation module as the desktop checks it.
async function refreshOutput() {
  const texts = { kv: $("measured-kv").value, output: $("measured-output").value, distance: $("measured-distance").value };
  localStorage.setItem(kStoredMeasurement, JSON.stringify(texts));
  state.outputUGyPerMas = null;
  state.kermaUGyPerMas = null;
  state.outputNotice = "";
  if (!texts.kv.trim() || !texts.output.trim()) {
    $("output").textContent = t("outputNone");
    showNotices();
    return;
  }
  const numbers = {};
  for (const [key, box] of [["kv", "measuredKv"], ["output", "measuredOutput"], ["distance", "measuredDistance"]]) {
    const text = key === "distance" && !texts.distance.trim() ? String(state.about.ranges.referenceDistanceCm) : texts[key];
    numbers[key] = Number(text.trim());
    if (!Number.isFinite(numbers[key])) {
      $("output").textContent = t("outputBad", { box: t(box), text });
      return;
    }
  }
  const airKerma = state.field ? gridOf(state.field, "airKerma") : null;
  const reply = await ask("output", { conditions: typedConditions(), ...numbers, airKerma, language: state.language });
  if (reply.superseded) return;
  if (reply.refused) {
    $("output").textContent = t("refused", { reason: reply.refused });
    return;
  }
  state.outputUGyPerMas = reply.outputUGyPerMas;
  state.kermaUGyPerMas = reply.airKermaUGyPerMas ?? null;
  $("output").textContent = t("outputResult", { output: reply.outputUGyPerMas.toPrecision(4), label: reply.label });
  state.outputNotice = reply.warning;
  showNotices();
}

function download(name, blob) {
  const link = Object.assign(document.createElement("a"), { href: URL.createObjectURL(blob), download: name });
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

async function downloadCsv(which) {
  const { column, row } = state.point;
  const point = which === "spectrum" ? { x: xCm(column) * 10, y: yCm(row) * 10 } : null;
  const reply = await ask("csv", { conditions: typedConditions(), point, language: state.language });
  if (reply.refused || reply.failed) {
    state.fieldNotices = [t("refused", { reason: reply.refused ?? reply.failed })];
    showNotices();
    return;
  }
  const text = which === "spectrum" ? reply.spectrum : reply.field;
  download(`orvane-${which}-${reply.slug}.csv`, new Blob([text], { type: "text/csv" }));
}

// The beam-quality table across voltage for the angle, filtration and model shown.
async function downloadSeries() {
  const reply = await ask("series", { conditions: typedConditions(), language: state.language });
  if (reply.refused || reply.failed) {
    state.fieldNotices = [t("refused", { reason: reply.refused ?? reply.failed })];
    showNotices();
    return;
  }
  download(`orvane-series-${$("model").value}.csv`, new Blob([reply.csv], { type: "text/csv" }));
}

function downloadPng() {
  const scale = 4;
  const map = $("map");
  const bar = $("colour-bar");
  const canvas = Object.assign(document.createElement("canvas"), { width: map.width * scale + 80, height: map.height * scale });
  const context = canvas.getContext("2d");
  context.fillStyle = "#fff";
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.imageSmoothingEnabled = false;
  context.drawImage(map, 0, 0, map.width * scale, map.height * scale);
  context.drawImage(bar, map.width * scale + 10, 0, 20, canvas.height);
  canvas.toBlob((blob) => download(`orvane-map-${state.quantity}.png`, blob), "image/png");
}

function wire() {
  const recompute = () => computeField();
  for (const [slider, box] of [["kv-slider", "kv"], ["angle-slider", "angle"]]) {
    $(slider).addEventListener("input", () => {
      $(box).value = $(slider).value;
      recompute();
    });
  }
  for (const box of Object.values(kBoxes)) $(box).addEventListener("change", recompute);
  $("model").addEventListener("change", () => {
    showModelDescription();
    recompute();
  });
  $("quantity").addEventListener("change", () => {
    state.quantity = $("quantity").value;
    writeAddress();
    drawField();
  });
  $("language").addEventListener("change", async () => {
    state.language = $("language").value;
    localStorage.setItem(kStoredLanguage, state.language);
    applyTexts();
    await loadAbout();
    applyTexts();
    state.linkNotices = [];
    computeField();
  });
  $("map").addEventListener("mousemove", showReadout);
  $("map").addEventListener("click", (event) => {
    state.point = cellAt($("map"), event);
    showReadout(event);
    drawField();
    refreshPointSpectrum();
  });
  $("pin").addEventListener("click", () => {
    state.pinned = state.field;
    drawField();
  });
  $("unpin").addEventListener("click", () => {
    state.pinned = null;
    drawField();
  });
  $("compare").addEventListener("change", drawField);
  for (const box of ["measured-kv", "measured-output", "measured-distance"]) $(box).addEventListener("change", refreshOutput);
  $("download-csv").addEventListener("click", () => downloadCsv("field"));
  $("download-spectrum").addEventListener("click", () => downloadCsv("spectrum"));
  $("download-png").addEventListener("click", downloadPng);
  $("download-series").addEventListener("click", downloadSeries);
}

async function start() {
  const params = new URLSearchParams(location.search);
  state.language = initialLanguage(params);
  if (params.has("lang") && !["ja", "en"].includes(params.get("lang")))
    state.linkNotices.push(t("linkBadChoice", { name: "lang", value: params.get("lang"), fallback: state.language }));
  applyTexts();
  try {
    await loadAbout();
  } catch (error) {
    state.fieldNotices = [t("loadFailed", { reason: String(error) })];
    showNotices();
    return;
  }
  const { defaults, ranges } = state.about;
  $("kv-slider").min = ranges.kvLow;
  $("kv-slider").max = ranges.kvHigh;
  $("angle-slider").min = ranges.angleLow;
  $("angle-slider").max = ranges.angleHigh;
  const linked = [...kConditionKeys, "model"].some((key) => params.has(key));
  for (const key of [...kConditionKeys, "model"]) {
    const given = params.get(key);
    const box = key === "model" ? "model" : kBoxes[key];
    if (given === null) {
      if (linked) state.linkNotices.push(t("linkMissing", { name: key, value: defaults[key] }));
      if (key === "model") $("model").value = defaults.model;
      else $(box).value = defaults[key];
    } else if (key === "model") {
      // The module says when the model is unknown and uses the default.
      $("model").append(Object.assign(document.createElement("option"), { value: given, textContent: given, hidden: true }));
      $("model").value = given;
    } else {
      $(box).value = given;
    }
  }
  const q = params.get("q");
  if (q !== null && !kQuantities.includes(q))
    state.linkNotices.push(t("linkBadChoice", { name: "q", value: q, fallback: "airKerma" }));
  state.quantity = kQuantities.includes(q) ? q : "airKerma";
  $("quantity").value = state.quantity;
  const stored = JSON.parse(localStorage.getItem(kStoredMeasurement) ?? "{}");
  $("measured-kv").value = stored.kv ?? "";
  $("measured-output").value = stored.output ?? "";
  $("measured-distance").value = stored.distance ?? "";
  $("readout").textContent = t("readoutHint");
  placeTicks($("ticks-x"), $("ticks-y"));
  wire();
  await computeField(true);
  for (const option of [...$("model").options]) if (option.hidden) option.remove();
}

start();
