// Vertical pass of an edge-preserving blur: neighbours weigh less the more their colour differs (tolerance Zb, n one texel).
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform vec2 n;
uniform float Zb;
uniform vec4 S;

void main()
{
	vec2 offset = vec2(0.0, n.y);
	vec4 centre = texture2D(Nb, m);
	vec4 sum = centre;
	float weight = 1.0;
	for (int i = -3; i <= 3; i++) {
		if (i == 0)
			continue;
		vec4 c = texture2D(Nb, m + float(i) * offset);
		float w = exp(-dot(c.rgb - centre.rgb, c.rgb - centre.rgb) / max(Zb * Zb, 0.0001));
		sum += c * w;
		weight += w;
	}
	gl_FragColor = sum / weight * S;
}
