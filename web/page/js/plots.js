// The profiles through the chosen point and the spectra, drawn by uPlot.
/* global uPlot */
const plots = new Map(); // element -> { key, plot }

function size(element) {
  return { width: Math.max(320, element.clientWidth || 480), height: 220 };
}

// Draws `series` ({label, values, colour}) over `x` in `element`. A plot of the same curves (a new
// field, another point) only takes the new values and title; other curves make a new plot.
export function drawPlot(element, title, xLabel, yLabel, x, series) {
  const data = [x, ...series.map((s) => s.values)];
  const key = JSON.stringify([xLabel, yLabel, series.map((s) => [s.label, s.colour])]);
  const old = plots.get(element);
  if (old && old.key === key) {
    old.plot.setData(data);
    old.plot.root.querySelector(".u-title").textContent = title;
    return;
  }
  const options = {
    title,
    ...size(element),
    scales: { x: { time: false } },
    axes: [{ label: xLabel }, { label: yLabel }],
    series: [{ label: xLabel }, ...series.map((s) => ({ label: s.label, stroke: s.colour, width: 1.5 }))],
    legend: { live: false },
  };
  old?.plot.destroy();
  plots.set(element, { key, plot: new uPlot(options, data, element) });
}
