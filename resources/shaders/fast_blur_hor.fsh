// Horizontal pass of a 5-tap binomial blur (n is one texel).
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform vec2 n;
uniform vec4 S;

void main()
{
	vec2 offset = vec2(n.x, 0.0);
	vec4 c = texture2D(Nb, m) * 0.375;
	c += (texture2D(Nb, m + offset) + texture2D(Nb, m - offset)) * 0.25;
	c += (texture2D(Nb, m + 2.0 * offset) + texture2D(Nb, m - 2.0 * offset)) * 0.0625;
	gl_FragColor = c * S;
}
