// The field's map: the picture on the false-colour scale (coloured by the calculation module), the
// colour bar with its values, and the point under the pointer.
import { ask } from "./compute.js";

export const kColumns = 151;
export const kRows = 151;

// Column and row (row 0 at y = -150 mm) of a pointer position over `canvas`.
export function cellAt(canvas, event) {
  const box = canvas.getBoundingClientRect();
  const column = Math.min(kColumns - 1, Math.max(0, Math.floor(((event.clientX - box.left) / box.width) * kColumns)));
  const fromTop = Math.min(kRows - 1, Math.max(0, Math.floor(((event.clientY - box.top) / box.height) * kRows)));
  return { column, row: kRows - 1 - fromTop };
}

export const xCm = (column) => (-150 + 2 * column) / 10;
export const yCm = (row) => (-150 + 2 * row) / 10;
export const centreOf = (grid) => grid[((kRows - 1) / 2) * kColumns + (kColumns - 1) / 2];

// Paints `values` ([y][x]) relative to `unit` into `canvas`.
export async function paintMap(canvas, values, unit) {
  const reply = await ask("colours", { values, columns: kColumns, unit }, "colours:" + canvas.id);
  if (!reply.rgba || reply.superseded) return;
  const context = canvas.getContext("2d");
  context.putImageData(new ImageData(reply.rgba, kColumns, kRows), 0, 0);
  context.fillStyle = "#ff0"; // the beam centre
  context.fillRect((kColumns - 1) / 2, (kRows - 1) / 2, 1, 1);
}

// The centimetre marks along the map's edges, every 5 cm.
export function placeTicks(xTicks, yTicks) {
  const span = (kColumns * 2) / 10; // cm the map spans, cell edges included
  const marks = [-15, -10, -5, 0, 5, 10, 15];
  xTicks.replaceChildren(
    ...marks.map((x) => Object.assign(document.createElement("span"), { textContent: x, style: `left: ${((x + span / 2) / span) * 100}%` })),
  );
  yTicks.replaceChildren(
    ...marks.map((y) => Object.assign(document.createElement("span"), { textContent: y, style: `top: ${((span / 2 - y) / span) * 100}%` })),
  );
}

let levels = null;

// The bar from the scale's low end at the bottom to its high end at the top, labelled every 0.05 of
// `unit` with `format`.
export async function paintBar(canvas, labels, low, high, unit, format) {
  if (!levels) levels = (await ask("scale", { count: canvas.height })).levels;
  const context = canvas.getContext("2d");
  for (let i = 0; i < canvas.height; ++i) {
    const level = levels[i];
    context.fillStyle = `rgb(255,${level},${level})`;
    context.fillRect(0, canvas.height - 1 - i, canvas.width, 1);
  }
  labels.replaceChildren();
  const steps = Math.round((high - low) / 0.05);
  for (let k = 0; k <= steps; ++k) {
    const relative = low + (k * (high - low)) / steps;
    const label = document.createElement("span");
    label.textContent = format(relative * unit);
    label.style.bottom = `${(k / steps) * 100}%`;
    labels.append(label);
  }
}
