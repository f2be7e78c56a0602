// The profiles through the chosen point and the spectra, drawn by uPlot.
/* global uPlot */
const plots = new Map();

function size(element) {
  return { width: Math.max(320, element.clientWidth || 480), height: 220 };
}

// Draws `series` ({label, values, colour}) over `x` in `element`, replacing what was there.
export function drawPlot(element, title, xLabel, yLabel, x, series) {
  const data = [x, ...series.map((s) => s.values)];
  const options = {
    title,
    ...size(element),
    scales: { x: { time: false } },
    axes: [{ label: xLabel }, { label: yLabel }],
    series: [{ label: xLabel }, ...series.map((s) => ({ label: s.label, stroke: s.colour, width: 1.5 }))],
    legend: { live: false },
  };
  const old = plots.get(element);
  if (old) old.destroy();
  plots.set(element, new uPlot(options, data, element));
}
