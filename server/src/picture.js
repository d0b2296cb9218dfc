'use strict';
// Players' own pictures: a PNG sent as Base64 is checked (strict Base64, the PNG signature,
// every chunk's length and CRC, the header's dimensions, nothing after the end chunk) and
// stored as <playerId>.png in the pictures folder, the one place the HTTP side serves them from.
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const DEFAULT_LIMITS = { maxBytes: 2 * 1024 * 1024, maxSide: 1024 };
const PLAYER_ID = /^[a-f0-9]{24}$/;
const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
// Bit depths each colour type allows.
const DEPTHS = { 0: [1, 2, 4, 8, 16], 2: [8, 16], 3: [1, 2, 4, 8], 4: [8, 16], 6: [8, 16] };

const CRC_TABLE = (() => {
  const t = new Int32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c;
  }
  return t;
})();

function tableCrc32(buf) {
  let c = -1;
  for (let i = 0; i < buf.length; i++) c = CRC_TABLE[(c ^ buf[i]) & 0xff] ^ (c >>> 8);
  return (c ^ -1) >>> 0;
}

// zlib's own (Node 20.15 on) is twenty times faster than the table: 0.4 ms for 2 MB.
const crc32 = typeof zlib.crc32 === 'function' ? (buf) => zlib.crc32(buf) : tableCrc32;

// Base64 text to bytes, or { error }. Only the standard alphabet with its padding, in the one
// canonical form: Node's decoder skips characters outside the alphabet, takes the URL-safe
// one and missing padding, so the bytes must encode back to exactly the text they came from.
function decodeBase64(text, maxBytes) {
  if (typeof text !== 'string' || !text) return { error: 'The picture is empty.' };
  if (text.length > Math.ceil(maxBytes / 3) * 4) return { error: tooLarge(maxBytes) };
  if (text.length % 4 !== 0) return { error: 'The picture is not valid Base64.' };
  const bytes = Buffer.from(text, 'base64');
  if (bytes.toString('base64') !== text) return { error: 'The picture is not valid Base64.' };
  if (bytes.length > maxBytes) return { error: tooLarge(maxBytes) };
  return { bytes };
}

const tooLarge = (maxBytes) => `The picture may be at most ${maxBytes >= 1024 ? `${Math.floor(maxBytes / 1024)} KB` : `${maxBytes} bytes`}.`;

// { width, height } of a well-formed PNG, or { error }.
function pngInfo(bytes, maxSide) {
  const NOT_PNG = { error: 'The picture is not a PNG image.' };
  if (bytes.length < SIGNATURE.length || !bytes.subarray(0, SIGNATURE.length).equals(SIGNATURE)) return NOT_PNG;
  let off = SIGNATURE.length;
  let header = null, palette = false, data = false, ended = false;
  while (off < bytes.length) {
    if (ended) return { error: 'The picture has data after its end.' };
    if (off + 12 > bytes.length) return { error: 'The picture is cut short.' };
    const len = bytes.readUInt32BE(off);
    if (len > 0x7fffffff || off + 12 + len > bytes.length) return { error: 'The picture is cut short.' };
    const type = bytes.toString('latin1', off + 4, off + 8);
    if (!/^[A-Za-z]{4}$/.test(type)) return NOT_PNG;
    if (crc32(bytes.subarray(off + 4, off + 8 + len)) !== bytes.readUInt32BE(off + 8 + len)) return { error: 'The picture is damaged.' };
    const body = bytes.subarray(off + 8, off + 8 + len);
    if (!header) {
      if (type !== 'IHDR' || len !== 13) return NOT_PNG;
      header = {
        width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colour: body[9],
        compression: body[10], filter: body[11], interlace: body[12],
      };
      const depths = DEPTHS[header.colour];
      if (!header.width || !header.height || header.width > 0x7fffffff || header.height > 0x7fffffff ||
          !depths || !depths.includes(header.depth) || header.compression !== 0 || header.filter !== 0 || header.interlace > 1) return NOT_PNG;
    } else if (type === 'IHDR') return NOT_PNG;
    else if (type === 'PLTE') palette = true;
    else if (type === 'IDAT') {
      if (header.colour === 3 && !palette) return NOT_PNG;
      data = true;
    } else if (type === 'IEND') ended = true;
    off += 12 + len;
  }
  if (!header || !data || !ended) return { error: 'The picture is cut short.' };
  if (header.width > maxSide || header.height > maxSide) return { error: `The picture may be at most ${maxSide} x ${maxSide} pixels.` };
  return { width: header.width, height: header.height };
}

// The checked picture from the Base64 text of a request: { bytes, width, height } or { error }.
function readPicture(text, { maxBytes, maxSide } = DEFAULT_LIMITS) {
  const decoded = decodeBase64(text, maxBytes);
  if (decoded.error) return decoded;
  const info = pngInfo(decoded.bytes, maxSide);
  return info.error ? info : { bytes: decoded.bytes, ...info };
}

// The file of a player's picture. A player id is 24 hex digits; anything else (a path, a
// dot, a separator) is refused, and the file must lie directly inside the folder.
function picturePath(dir, playerId) {
  if (typeof playerId !== 'string' || !PLAYER_ID.test(playerId)) throw new Error('not a player id');
  const root = path.resolve(dir);
  const file = path.resolve(root, `${playerId}.png`);
  if (path.dirname(file) !== root) throw new Error('a picture must lie inside the pictures folder');
  return file;
}

// Writes the picture beside its place and renames it there, so a reader never sees half a file.
async function savePicture(dir, playerId, bytes) {
  const file = picturePath(dir, playerId);
  await fs.promises.mkdir(path.dirname(file), { recursive: true });
  const temp = `${file}.${crypto.randomBytes(6).toString('hex')}.tmp`;
  await fs.promises.writeFile(temp, bytes, { flag: 'wx' });
  try {
    await fs.promises.rename(temp, file);
  } catch (err) {
    await fs.promises.rm(temp, { force: true });
    throw err;
  }
}

async function removePicture(dir, playerId) {
  await fs.promises.rm(picturePath(dir, playerId), { force: true });
}

function hasPicture(dir, playerId) {
  try { return fs.existsSync(picturePath(dir, playerId)); } catch (_) { return false; }
}

module.exports = { DEFAULT_LIMITS, crc32, tableCrc32, decodeBase64, pngInfo, readPicture, picturePath, savePicture, removePicture, hasPicture };
