'use strict';
// PNG files for picture tests, built with zlib: real images of a chosen size, and the pieces
// (chunks) to build damaged ones.
const zlib = require('node:zlib');
const crypto = require('node:crypto');

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

function chunk(type, data = Buffer.alloc(0)) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(zlib.crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

function ihdr(width, height, { depth = 8, colour = 2 } = {}) {
  const b = Buffer.alloc(13);
  b.writeUInt32BE(width, 0);
  b.writeUInt32BE(height, 4);
  b[8] = depth; b[9] = colour; // compression, filter and interlace 0
  return chunk('IHDR', b);
}

// An RGB image, one colour or random pixels (which do not compress: the file is about
// width * height * 3 bytes).
function makePng(width, height, { noise = false } = {}) {
  const row = 1 + width * 3;
  const raw = noise ? crypto.randomBytes(row * height) : Buffer.alloc(row * height, 0x40);
  for (let y = 0; y < height; y++) raw[y * row] = 0; // filter type of each scan line
  return Buffer.concat([SIGNATURE, ihdr(width, height), chunk('IDAT', zlib.deflateSync(raw, { level: noise ? 0 : 9 })), chunk('IEND')]);
}

module.exports = { SIGNATURE, chunk, ihdr, makePng };
