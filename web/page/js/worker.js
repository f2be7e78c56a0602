// The one owner of the calculation module: conditions come in as messages, grids and figures go out
// as transferable arrays. The threaded module runs where the page is cross-origin isolated (it needs
// SharedArrayBuffer), the single-threaded one anywhere else.
const threaded = self.crossOriginIsolated === true && typeof SharedArrayBuffer === "function";
const script = threaded ? "orvane-threads.js" : "orvane-single.js";
const base = new URL("../", self.location.href);
importScripts(new URL(script, base).href);

const ready = OrvaneModule({
  locateFile: (file) => new URL(file, base).href,
  mainScriptUrlOrBlob: new URL(script, base).href,
}).catch((error) => ({ loadFailure: String(error) }));

function buffersOf(value, list = []) {
  if (ArrayBuffer.isView(value)) list.push(value.buffer);
  else if (value && typeof value === "object") for (const v of Object.values(value)) buffersOf(v, list);
  return list;
}

const handlers = {
  about: (m, request) => ({ ...m.about(request.language), threaded }),
  field: (m, request) => m.field(request.conditions, !!request.fromLink, request.language),
  spectrum: (m, request) => m.spectrum(request.conditions, request.x, request.y, request.language),
  csv: (m, request) => m.csv(request.conditions, request.point ?? null, request.language),
  series: (m, request) => m.series(request.conditions, request.language),
  output: (m, request) =>
    m.output(request.conditions, request.kv, request.output, request.distance, request.airKerma ?? null, request.language),
  colours: (m, request) => ({ rgba: m.colours(request.values, request.columns, request.unit) }),
  scale: (m, request) => ({ levels: m.scaleLevels(request.count) }),
};

self.onmessage = async (event) => {
  const request = event.data;
  const m = await ready;
  let reply;
  if (m.loadFailure) reply = { failed: m.loadFailure };
  else {
    try {
      reply = handlers[request.type](m, request);
    } catch (error) {
      reply = { failed: String(error) };
    }
  }
  reply.id = request.id;
  self.postMessage(reply, buffersOf(reply));
};
