// Smooths a texture with a 3 x 3 binomial filter; n is one texel.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform vec2 n;
uniform vec4 S;

void main()
{
	vec4 sum = vec4(0.0);
	for (int y = -1; y <= 1; y++)
		for (int x = -1; x <= 1; x++)
			sum += texture2D(Nb, m + vec2(float(x), float(y)) * n) * ((2.0 - abs(float(x))) * (2.0 - abs(float(y))));
	gl_FragColor = sum / 16.0 * S;
}
