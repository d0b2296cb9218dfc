// Test reporter for `npm test`: silent for passing tests, full detail for failures, and the
// runner's closing summary lines (# tests, # pass, # fail ...).
import { inspect } from 'node:util';

export default async function* reporter(source) {
  for await (const event of source) {
    if (event.type === 'test:fail' && event.data.details?.error?.failureType !== 'subtestsFailed') {
      const err = event.data.details?.error;
      const cause = err?.cause ?? err;
      yield `not ok - ${event.data.name} (${event.data.file ?? ''})\n${inspect(cause, { depth: 4 })}\n`;
    } else if (event.type === 'test:diagnostic' && event.data.nesting === 0) {
      yield `# ${event.data.message}\n`;
    } else if (event.type === 'test:stderr' || event.type === 'test:stdout') {
      yield event.data.message;
    }
  }
}
