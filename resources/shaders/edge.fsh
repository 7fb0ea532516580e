// Edge strength (Sobel magnitude of the luminance) as grey (n is one texel).
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform vec2 n;
uniform vec4 S;

float luminance(vec3 c)
{
	return dot(c, vec3(0.3, 0.59, 0.11));
}

float at(float x, float y)
{
	return luminance(texture2D(Nb, m + vec2(x, y) * n).rgb);
}

void main()
{
	float gx = at(1.0, -1.0) + 2.0 * at(1.0, 0.0) + at(1.0, 1.0) - at(-1.0, -1.0) - 2.0 * at(-1.0, 0.0) - at(-1.0, 1.0);
	float gy = at(-1.0, 1.0) + 2.0 * at(0.0, 1.0) + at(1.0, 1.0) - at(-1.0, -1.0) - 2.0 * at(0.0, -1.0) - at(1.0, -1.0);
	gl_FragColor = vec4(vec3(clamp(length(vec2(gx, gy)), 0.0, 1.0)), 1.0) * S;
}
